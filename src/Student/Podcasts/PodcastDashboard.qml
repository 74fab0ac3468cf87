pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The "Podcasts" tab: the banner and one coloured card per podcast subject. A card opens
// the subject's playlist and player.
Page {
    id: page

    background: Rectangle {
        color: "#EDE7F6"
    }

    header: AppBar {
        title: qsTr("Podcasts")
        showsCachedAge: true
        capitalized: true

        StudentChrome {
            form: StudentChromeState.Large
        }
    }

    PodcastDashboardState {
        id: dashboard
    }

    // Scrolls the page so that a card reached with Tab is in view.
    function reveal(item: Item) {
        const flick = scroller.contentItem as Flickable
        const top = item.mapToItem(content, 0, 0).y
        if (top < flick.contentY)
            flick.contentY = top
        else if (top + item.height > flick.contentY + flick.height)
            flick.contentY = top + item.height - flick.height
    }

    function openSubject(card: Item, course: course) {
        opener.course = course
        opener.cardColor = (card as CourseCardPodcust).baseColor
        opener.open(card)
    }

    Component.onCompleted: {
        dashboard.loadSubjects()
        dashboard.startAnimation()
    }

    PageScroller {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: content
            width: parent.width
            bottomPadding: 16

            Image {
                width: content.width
                height: 220
                source: "qrc:/assets/Images/dashboard_banner.png"
                fillMode: Image.PreserveAspectCrop
                opacity: dashboard.bannerOpacity
                Accessible.ignored: true

                Behavior on opacity {
                    NumberAnimation {
                        duration: 200
                    }
                }
            }

            Item {
                width: content.width
                height: 90
                visible: dashboard.subjects.pending

                CubeGridSpinner {
                    anchors.centerIn: parent
                    visible: parent.visible
                }
            }

            ColumnLayout {
                objectName: "podcastFailure"
                x: 16
                width: content.width - 32
                visible: dashboard.subjects.status === Fetch.Failed
                spacing: 16

                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 24
                    name: "error_outline"
                    size: 60
                    color: "#673AB7"
                }

                Label {
                    objectName: "podcastFailureText"
                    Layout.fillWidth: true
                    text: dashboard.failureText
                    textFormat: Text.PlainText
                    color: "#673AB7"
                    font.pixelSize: 20
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                DialogButton {
                    objectName: "retryButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Retry")
                    fill: "#673AB7"
                    textColor: "white"
                    onClicked: dashboard.loadSubjects()
                }
            }

            Repeater {
                objectName: "podcastCards"
                model: dashboard.subjects.status === Fetch.Finished ? dashboard.subjects.value : []

                ListViewItemAnimation {
                    id: entry
                    required index
                    required property course modelData

                    width: content.width
                    height: card.implicitHeight + 16

                    CourseCardPodcust {
                        id: card
                        x: 16
                        y: 8
                        width: entry.width - 32
                        course: entry.modelData
                        onClicked: page.openSubject(card, entry.modelData)
                        onActiveFocusChanged: if (activeFocus)
                            page.reveal(entry)
                    }
                }
            }
        }
    }

    ContainerTransform {
        id: opener
        property course course

        screenColor: "#F5F5F5"
        onExpanded: Navigator.push("PodcastSubject", { "course": course })
    }
}
