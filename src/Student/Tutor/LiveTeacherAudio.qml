pragma ComponentBehavior: Bound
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
        id: liveTutor
        onImageSourceRequested: sourceSheet.open()
        onCameraRequested: cameraSheet.open()
        onSnackBar: (text, milliseconds) => snack.show(text, milliseconds)
        onScrollToNewestRequested: conversation.scrollLater()
        onInputTextChanged: inputBar.showText(liveTutor.inputText)
    }
    property alias tutorState: liveTutor

    // The greeting waits for the first frame.
    Connections {
        id: firstFrame
        target: page.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false;
            liveTutor.firstFrameDrawn();
        }
    }
    // A question prepared elsewhere (an exam's wrong answer) waits in the box, not sent.
    Component.onCompleted: {
        inputBar.showText(liveTutor.inputText);
        inputBar.focusField();
    }
    // Out of view (another screen on top): listening ends and the voice stops.
    onVisibleChanged: {
        if (!visible)
            liveTutor.leaveScreen();
    }

    Shortcut {
        sequence: "Ctrl+M"
        onActivated: liveTutor.listen()
    }
    Shortcut {
        sequence: "Ctrl+."
        enabled: liveTutor.speaking
        onActivated: liveTutor.stopSpeaking()
    }

    header: TutorHeader {
        tutor: liveTutor
        // On the stack itself, not a tab of the student shell.
        back: page.StackView.view !== null
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TutorTypingStrip {
            tutor: liveTutor
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Seen only until the greeting arrives.
            Loader {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                active: liveTutor.messages.count === 0
                sourceComponent: TutorEmptyState {
                    tutor: liveTutor
                }
            }

            TutorConversation {
                id: conversation
                anchors.fill: parent
                visible: liveTutor.messages.count > 0
                tutor: liveTutor
                bubbleWidth: page.width * 0.75
            }

            SnackBar {
                id: snack
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottomMargin: 12
            }
        }

        TutorTranscriptCard {
            tutor: liveTutor
        }

        TutorInputBar {
            id: inputBar
            tutor: liveTutor
        }
    }

    TutorSourceSheet {
        id: sourceSheet
        tutor: liveTutor
    }

    TutorCameraSheet {
        id: cameraSheet
        tutor: liveTutor
    }

    TutorProcessingDialog {
        tutor: liveTutor
    }
}
