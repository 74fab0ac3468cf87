pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// Taking an exam: one question at a time, then the completion card with the hand-in.
// Keys: A to E or 1 to 5 choose, Enter submits on the completion card, Esc asks to cancel.
Page {
    id: page
    // The exam as generated, and the record of the tutorial or episode it was made for.
    property examRecord exam
    property var tutorial: ({})

    background: Rectangle {
        color: "#F7F7FB"
    }

    TestState {
        id: examState
        exam: page.exam
        tutorial: page.tutorial || {}
        // The card under the keyboard focus goes with its question: keep the keys on the page.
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
                onClicked: Navigator.pop()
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
    Component.onCompleted: page.forceActiveFocus()

    // Runs once the new question's cards are built.
    Timer {
        id: refocus
        interval: 0
        onTriggered: page.keepKeys()
    }

    function keepKeys() {
        if (!page.activeFocus)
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

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            Item {
                width: scroller.availableWidth
                implicitHeight: card.implicitHeight + 32

                Pane {
                    id: card
                    x: 16
                    y: 16
                    width: parent.width - 32
                    padding: 20
                    Material.background: "white"
                    Material.elevation: 2

                    // The question card.
                    ColumnLayout {
                        width: parent.width
                        visible: !examState.completed
                        spacing: 14

                        Label {
                            objectName: "questionBadge"
                            text: qsTr("Question ") + (examState.questionIndex + 1)
                            color: "white"
                            font.pixelSize: 13
                            font.bold: true
                            leftPadding: 12
                            rightPadding: 12
                            topPadding: 4
                            bottomPadding: 4
                            background: Rectangle {
                                radius: 12
                                color: StyleConfig.purple
                            }
                        }

                        Label {
                            objectName: "questionText"
                            Layout.fillWidth: true
                            text: examState.questionText
                            textFormat: Text.PlainText
                            color: "black"
                            font.pixelSize: 17
                            lineHeight: 1.4
                            wrapMode: Text.Wrap
                            Accessible.name: text
                        }

                        Repeater {
                            objectName: "choices"
                            model: examState.choices

                            ChoiceButton {
                                required property var modelData
                                Layout.fillWidth: true
                                objectName: "choice" + modelData.letter
                                choiceText: modelData.text
                                choiceIndex: modelData.choice - 1
                                onClicked: examState.choose(examState.questionIndex, modelData.choice)
                            }
                        }

                        Button {
                            objectName: "previousQuestion"
                            Layout.alignment: Qt.AlignRight
                            visible: examState.questionIndex > 0
                            flat: true
                            text: qsTr("Previous")
                            // A click leaves the keys with the page, for the letters and Enter.
                            focusPolicy: Qt.TabFocus
                            font.capitalization: Font.MixedCase
                            Accessible.name: text
                            Keys.onReturnPressed: examState.previous()
                            Keys.onEnterPressed: examState.previous()
                            onClicked: examState.previous()

                            contentItem: RowLayout {
                                spacing: 4
                                Icon {
                                    name: "arrow_back"
                                    color: StyleConfig.purple
                                    size: 18
                                }
                                Label {
                                    text: qsTr("Previous")
                                    color: StyleConfig.purple
                                    font.pixelSize: 15
                                }
                            }
                        }
                    }

                    // The completion card.
                    ColumnLayout {
                        width: parent.width
                        visible: examState.completed
                        spacing: 14

                        AnimatedImage {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredHeight: 180
                            Layout.preferredWidth: 180
                            source: "qrc:/assets/Images/exam_complete.gif"
                            fillMode: Image.PreserveAspectFit
                            playing: examState.completed
                        }

                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: qsTr("Exam Completed")
                            color: "black"
                            font.pixelSize: 24
                            font.bold: true
                        }

                        Label {
                            Layout.fillWidth: true
                            text: qsTr("You've answered all questions. Click below to submit and see your results.")
                            color: "#616161"
                            font.pixelSize: 16
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }

                        StyledButton {
                            id: submitButton
                            objectName: "submitForResults"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 56
                            text: qsTr("SUBMIT FOR RESULTS")
                            buttonStyle: ({
                                    "background": StyleConfig.purple,
                                    "outline": StyleConfig.purple,
                                    "outlineWidth": 0,
                                    "radius": 12,
                                    "elevation": 2
                                })
                            Keys.onReturnPressed: examState.submitForResults()
                            Keys.onEnterPressed: examState.submitForResults()
                            onClicked: examState.submitForResults()
                        }
                    }
                }
            }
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
