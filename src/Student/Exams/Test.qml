pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// Taking an exam: one question at a time, then the completion card with the hand-in.
// Keys: A to E or 1 to 5 choose, Enter submits on the completion card; Esc and Alt+Left,
// like the back arrow and ✕, ask to cancel.
Page {
    id: page
    // The exam as generated, and the record of the tutorial or episode it was made for.
    property examRecord exam
    property jsonRecord tutorial

    background: Rectangle {
        color: "#F7F7FB"
    }

    TestState {
        id: examState
        exam: page.exam
        tutorial: page.tutorial || {}
        // The card under the keyboard focus goes with its question: the next one's first
        // choice takes the keys, or the page once all are answered.
        onProgressChanged: refocus.restart()
    }

    header: ToolBar {
        Material.background: "white"
        Material.foreground: "black"
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 0

            AppBarButton {
                objectName: "backButton"
                iconName: "arrow_back"
                iconColor: "black"
                tip: qsTr("Back")
                // Like ✕ and Esc, the arrow asks before the answers are thrown away.
                onClicked: cancelDialog.open()
            }

            Label {
                Layout.fillWidth: true
                leftPadding: 4
                text: qsTr("Online Examination")
                color: "black"
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                Accessible.role: Accessible.TitleBar
                Accessible.name: text
            }

            Icon {
                name: "timer"
                color: "#616161"
                size: 20
            }

            Label {
                objectName: "remaining"
                rightPadding: 8
                leftPadding: 4
                text: examState.remainingText
                color: "#616161"
                font.pixelSize: 14
                Accessible.name: text
            }

            AppBarButton {
                objectName: "cancelExam"
                iconName: "close"
                iconColor: "#E53935"
                tip: qsTr("Cancel Exam")
                onClicked: cancelDialog.open()
            }
        }
    }

    // Esc asks whether to cancel instead of leaving at once.
    readonly property bool takesBack: true

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            cancelDialog.open()
            event.accepted = true
        } else if (examState.completed && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            examState.submitForResults()
            event.accepted = true
        } else if (!examState.completed && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))) {
            let choice = 0
            if (event.key >= Qt.Key_A && event.key <= Qt.Key_E)
                choice = event.key - Qt.Key_A + 1
            else if (event.key >= Qt.Key_1 && event.key <= Qt.Key_5)
                choice = event.key - Qt.Key_1 + 1
            if (choice > 0) {
                examState.choose(examState.questionIndex, choice)
                event.accepted = true
            }
        }
    }
    Component.onCompleted: refocus.restart()

    // Alt+Left, the other way back by the keys, asks too.
    Shortcut {
        sequence: "Alt+Left"
        enabled: page.StackView.status === StackView.Active && !cancelDialog.visible
        onActivated: cancelDialog.open()
    }

    // Runs once the new question's cards are built.
    Timer {
        id: refocus
        interval: 0
        onTriggered: page.keepKeys()
    }

    function keepKeys() {
        if (examState.completed)
            completionCard.focusSubmit()
        else if (!questionCard.focusFirstChoice())
            page.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The header: progress cut to a whole number, the question counter and the bar.
        Pane {
            Layout.fillWidth: true
            Material.background: "white"
            Material.elevation: 0
            padding: 16

            ColumnLayout {
                anchors.fill: parent
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true

                    Label {
                        objectName: "progressText"
                        Layout.fillWidth: true
                        text: examState.progressText
                        color: "#424242"
                        font.pixelSize: 14
                        font.bold: true
                    }

                    Label {
                        objectName: "counterText"
                        text: examState.counterText
                        color: "#424242"
                        font.pixelSize: 14
                        font.bold: true
                    }
                }

                ProgressBar {
                    Layout.fillWidth: true
                    from: 0
                    to: 100
                    value: examState.progress
                    Material.accent: StyleConfig.purple
                    Accessible.name: examState.progressText
                }
            }
        }

        PageScroller {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true

            Item {
                width: scroller.availableWidth
                implicitHeight: card.implicitHeight + 32

                // One child, so that the card takes the height of what it shows.
                Pane {
                    id: card
                    objectName: "examCard"
                    x: 16
                    y: 16
                    width: parent.width - 32
                    padding: 20
                    Material.background: "white"
                    Material.elevation: 2

                    ColumnLayout {
                        width: parent.width
                        spacing: 0

                        ExamQuestionCard {
                            id: questionCard
                            Layout.fillWidth: true
                            visible: !examState.completed
                            testState: examState
                        }

                        ExamCompletionCard {
                            id: completionCard
                            Layout.fillWidth: true
                            visible: examState.completed
                            testState: examState
                        }
                    }
                }
            }
        }

        // "Previous" and "Next" stay in one place, whatever the question's length.
        ExamStepBar {
            Layout.fillWidth: true
            testState: examState
        }
    }

    // Asks before the answers are thrown away; nothing is sent on cancel.
    Dialog {
        id: cancelDialog
        objectName: "cancelDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, page.width - 40)
        modal: true
        title: qsTr("Cancel Exam?")
        onClosed: page.forceActiveFocus()

        Label {
            width: parent.width
            text: qsTr("Are you sure you want to cancel this exam? Your progress will not be saved.")
            wrapMode: Text.Wrap
            font.pixelSize: 15
        }

        footer: DialogButtonBox {
            DialogButton {
                objectName: "continueExam"
                text: qsTr("CONTINUE EXAM")
                textColor: StyleConfig.purple
                onClicked: cancelDialog.close()
            }
            DialogButton {
                objectName: "confirmCancelExam"
                text: qsTr("YES, CANCEL")
                fill: "#E53935"
                textColor: "white"
                onClicked: {
                    cancelDialog.close()
                    Navigator.pop()
                }
            }
        }
    }
}
