pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kestrune

// The "Subjects" tab: the banner and one card per subject of the student. A card opens
// the subject's tutorials.
Page {
    id: page

    background: Rectangle {
        color: "#EDE7F6"
    }

    header: AppBar {
        title: qsTr("Study Material")
        showsCachedAge: true
        capitalized: true

        StudentChrome {
            sheetColor: "#2196F3"
        }
    }

    DashboardState {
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

            Repeater {
                objectName: "subjectCards"
                model: dashboard.subjects.pending ? [] : dashboard.subjects.value

                ListViewItemAnimation {
                    id: entry
                    required index
                    required property course modelData

                    width: content.width
                    height: card.implicitHeight + 16

                    CourseCard {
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

        screenColor: "#FAFAFA"
        onExpanded: Navigator.push("Subject", { "course": course })
    }
}
