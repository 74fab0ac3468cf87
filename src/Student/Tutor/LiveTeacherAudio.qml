import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The "Live Classes" tab: a chat with the tutor Lumeno. Enter in the question box starts a
// new line; Ctrl+Enter sends. Ctrl+M starts or stops listening; Ctrl+. silences the voice.
// Nothing here moves while nothing happens: a resting tab costs no CPU.
Page {
    id: page
    background: Rectangle {
        color: TeacherTheme.background
    }

    LiveTeacherAudioState {
        id: tutor
        onImageSourceRequested: sourceSheet.open()
        onCameraRequested: cameraSheet.open()
        onSnackBar: (text, milliseconds) => snack.show(text, milliseconds)
        onScrollToNewestRequested: conversation.scrollLater()
        onInputTextChanged: inputBar.showText(tutor.inputText)
    }
    property alias tutorState: tutor

    // The greeting waits for the first frame.
    Connections {
        id: firstFrame
        target: page.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false;
            tutor.firstFrameDrawn();
        }
    }
    Component.onCompleted: inputBar.focusField()
    // Out of view (another screen on top): listening ends and the voice stops.
    onVisibleChanged: {
        if (!visible)
            tutor.leaveScreen();
    }

    Shortcut {
        sequence: "Ctrl+M"
        onActivated: tutor.listen()
    }
    Shortcut {
        sequence: "Ctrl+."
        enabled: tutor.speaking
        onActivated: tutor.stopSpeaking()
    }

    header: TutorHeader {
        tutor: tutor
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TutorTypingStrip {
            tutor: tutor
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Seen only until the greeting arrives.
            Loader {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                active: tutor.messages.count === 0
                sourceComponent: TutorEmptyState {
                    tutor: tutor
                }
            }

            TutorConversation {
                id: conversation
                anchors.fill: parent
                visible: tutor.messages.count > 0
                tutor: tutor
                bubbleWidth: page.width * 0.75
            }

            TutorSnackBar {
                id: snack
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottomMargin: 12
            }
        }

        TutorTranscriptCard {
            tutor: tutor
        }

        TutorInputBar {
            id: inputBar
            tutor: tutor
        }
    }

    TutorSourceSheet {
        id: sourceSheet
        tutor: tutor
    }

    TutorCameraSheet {
        id: cameraSheet
        tutor: tutor
    }

    TutorProcessingDialog {
        tutor: tutor
    }
}
