pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The question box with its attach button, and the send button. Enter starts a new line;
// Ctrl+Enter sends.
Rectangle {
    id: bar
    required property LiveTeacherAudioState tutor

    // The state's input changed (cleared after a send): the box follows.
    function showText(text: string) {
        if (field.text !== text)
            field.text = text;
    }
    function focusField() {
        field.forceActiveFocus();
    }

    Layout.fillWidth: true
    implicitHeight: inputRow.implicitHeight + 16
    color: "white"

    Rectangle {
        width: parent.width
        height: 1
        color: "#1F000000"
    }

    RowLayout {
        id: inputRow
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        Rectangle {
            id: inputBox
            Layout.fillWidth: true
            implicitHeight: Math.max(48, scroller.implicitHeight + 8)
            radius: 24
            color: "#F5F5F5"
            border.color: field.activeFocus ? TeacherTheme.tutorBlue : "#E0E0E0"

            ScrollView {
                id: scroller
                anchors.left: parent.left
                anchors.right: attach.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                // One to five lines, then it scrolls.
                implicitHeight: Math.min(field.implicitHeight, 5 * metrics.lineSpacing + field.topPadding + field.bottomPadding)
                height: implicitHeight

                TextArea {
                    id: field
                    objectName: "questionField"
                    placeholderText: qsTr("Ask Lumeno a question...")
                    placeholderTextColor: "grey"
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    background: null
                    cursorDelegate: TutorCursor {
                        editor: field
                    }
                    topPadding: 6
                    bottomPadding: 6
                    Accessible.name: placeholderText
                    onTextChanged: bar.tutor.inputText = text
                    Keys.onPressed: event => {
                        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ControlModifier)) {
                            bar.tutor.sendText();
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Tab) {
                            attach.forceActiveFocus(Qt.TabFocusReason);
                            event.accepted = true;
                        }
                    }
                    FontMetrics {
                        id: metrics
                        font: field.font
                    }
                }
            }

            AppBarButton {
                id: attach
                objectName: "attachButton"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                iconName: "attach_file"
                iconColor: TeacherTheme.secondaryText
                tip: qsTr("Ask about a photo")
                onClicked: bar.tutor.pickImageWithQuery(field.text.trim())
                // Its tip stands above the whole box: above the button it would cover
                // the lines of a question of several lines.
                ToolTip.visible: false
            }

            ToolTip {
                parent: inputBox
                x: inputBox.width - width
                y: -height - 4
                text: attach.tip
                visible: attach.hovered || attach.visualFocus
                delay: 500
            }
        }

        AbstractButton {
            id: send
            objectName: "sendButton"
            implicitWidth: 48
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTr("Send")
            Accessible.role: Accessible.Button
            onClicked: bar.tutor.sendText()
            Keys.onReturnPressed: bar.tutor.sendText()
            Keys.onEnterPressed: bar.tutor.sendText()
            ToolTip.text: qsTr("Send (Ctrl+Enter)")
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 500

            background: Rectangle {
                radius: 24
                border.width: send.visualFocus ? 2 : 0
                border.color: TeacherTheme.bodyText
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: TeacherTheme.tutorBlue
                    }
                    GradientStop {
                        position: 1
                        color: TeacherTheme.tutorBlueLight
                    }
                }
            }
            contentItem: Icon {
                name: "send"
                size: 24
                color: "white"
            }
        }
    }
}
