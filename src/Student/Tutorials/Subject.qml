pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The tutorials of one subject: the player of the current tutorial with its exam bar,
// and the list of tutorial cards. The list is held for the visit.
Page {
    id: page
    required property course course

    readonly property real windowHeight: Window.height > 0 ? Window.height : 700
    readonly property bool active: StackView.status === StackView.Active || StackView.view === null

    background: Rectangle {
        color: "#F5F5F5"
    }

    header: AppBar {
        title: page.course.title
        capitalized: true
        shadow: false
        back: true
        showsCachedAge: true

        AppBarButton {
            objectName: "feedbackButton"
            iconName: "rate_review"
            tip: qsTr("Feedback")
            onClicked: subject.submitYourFeedback()
        }
    }

    SubjectState {
        id: subject
        course: page.course
        shown: page.active
        onNoticeRequested: (title, text) => notice.show(title, text)
        onSnackBarRequested: text => snack.show(text, 4000)
    }

    // Each drawing of the screen asks for the list while none is held (after a refusal or
    // a failure): the first one, the return from a screen on top, and a new window size.
    Component.onCompleted: subject.loadTutorials()
    StackView.onActivated: {
        subject.activated()
        subject.loadTutorials()
    }
    Connections {
        target: page.Window.window
        function onWidthChanged() {
            resized.restart()
        }
        function onHeightChanged() {
            resized.restart()
        }
    }

    // A window being dragged to a new size draws many times; it asks once it settles.
    Timer {
        id: resized
        interval: 250
        onTriggered: subject.loadTutorials()
    }

    Connections {
        target: subject
        // The windowed view takes the picture back when the full-screen page closes.
        function onIsFullScreenChanged() {
            if (!subject.isFullScreen && windowed)
                subject.videoSurface = windowed.output
        }
    }

    PageScroller {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 0

            Label {
                objectName: "availableHeading"
                visible: !subject.videoLoaded
                Layout.margins: 16
                text: qsTr("Available Tutorials")
                font.family: "Lato"
                font.pixelSize: 20
                font.bold: true
                color: "#6A1B9A"
            }

            // The player block: a black box with a soft shadow, the exam bar under it.
            ColumnLayout {
                id: playerBlock
                visible: subject.videoLoaded
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                spacing: 0

                VideoView {
                    id: windowed
                    objectName: "windowedVideo"
                    Layout.fillWidth: true
                    // A 16:9 block as wide as the page, but no taller than 45% of the window,
                    // so that the list keeps room under it.
                    Layout.preferredHeight: Math.min(scroller.availableWidth * 9 / 16, page.windowHeight * 0.45)
                    subject: subject
                    Component.onCompleted: subject.videoSurface = output
                    onFullScreenPressed: subject.toggleFullScreen()
                }

                AbstractButton {
                    id: examBar
                    objectName: "examBar"
                    visible: subject.examBarVisible
                    Layout.fillWidth: true
                    Layout.preferredHeight: page.windowHeight * 0.05
                    focusPolicy: Qt.StrongFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Start your Exam")
                    Keys.onReturnPressed: subject.startExam()
                    Keys.onEnterPressed: subject.startExam()
                    onClicked: subject.startExam()

                    background: Rectangle {
                        color: examBar.down ? "#4A148C" : "#6A1B9A"
                        border.width: examBar.visualFocus ? 2 : 0
                        border.color: StyleConfig.amber
                    }
                    contentItem: RowLayout {
                        spacing: 8
                        Item {
                            Layout.fillWidth: true
                        }
                        Icon {
                            name: "assignment"
                            color: "white"
                        }
                        Label {
                            text: qsTr("Start your Exam")
                            font.capitalization: Font.AllUppercase
                            font.bold: true
                            color: "white"
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                    }
                }
            }

            Item {
                id: listArea
                Layout.fillWidth: true
                // Under the player, the rest of the page (room for two cards at least).
                Layout.preferredHeight: subject.videoLoaded ? Math.max(scroller.availableHeight - playerBlock.implicitHeight - playerBlock.Layout.bottomMargin, 220) : page.windowHeight - 88

                CubeGridSpinner {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 15
                    visible: subject.tutorials.pending
                }

                Column {
                    objectName: "listError"
                    anchors.centerIn: parent
                    visible: subject.tutorials.status === Fetch.Failed
                    spacing: 8
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "error"
                        color: "red"
                        size: 48
                    }
                    Label {
                        text: qsTr("Error: %1").arg(subject.tutorials.error)
                        textFormat: Text.PlainText
                        color: "#757575"
                        horizontalAlignment: Text.AlignHCenter
                    }
                }

                Column {
                    objectName: "listEmpty"
                    anchors.centerIn: parent
                    visible: subject.tutorials.status === Fetch.Finished && cards.count === 0
                    spacing: 8
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "video_library"
                        color: "#9E9E9E"
                        size: 48
                    }
                    Label {
                        text: qsTr("No tutorials available yet")
                        color: "#757575"
                    }
                }

                ListView {
                    id: cards
                    objectName: "tutorialCards"
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 10
                    clip: true
                    visible: subject.tutorials.status === Fetch.Finished
                    // A model of C++ rows: each card reads its own record, so a long list
                    // costs no more to show than a short one.
                    model: subject.tutorials.status === Fetch.Finished ? subject.cards : null
                    keyNavigationEnabled: true
                    reuseItems: true
                    ScrollBar.vertical: ListScrollBar {}

                    delegate: TutorialCard {
                        required property var tutorial
                        required property bool saved
                        required property bool isCurrent
                        required property string videoUrl
                        required property int index
                        width: ListView.view.width
                        record: tutorial
                        current: isCurrent
                        cached: saved
                        playerReady: subject.player !== null && subject.player.prepared
                        playing: subject.player !== null && subject.player.playing
                        saveProgress: DownloadManager.progress[videoUrl]
                        onTapped: {
                            ListView.view.currentIndex = index
                            subject.handleVideoTap(index)
                        }
                        onOptionsPressed: subject.videoOption(index)
                        onPlayPausePressed: subject.player.togglePlay()
                    }
                }
            }
        }
    }

    VideoOptionsSheet {
        id: sheet
        subject: subject
        // Hidden, not closed, while a screen it opened is on top.
        readonly property bool shown: subject.sheetOpen && page.active
        onShownChanged: shown ? open() : close()
        onClosed: if (page.active)
            subject.closeSheet()
    }

    NoticeDialog {
        id: notice
    }

    SnackBar {
        id: snack
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 12
    }
}
