import QtQuick
import QtQuick.Controls
import Kestrune

// Free-text feedback on one tutorial or podcast episode (`record`, as the opening screen
// holds it). Enter starts a new line in the field; Ctrl+Enter sends, as the button does.
Page {
    id: page
    property jsonRecord record

    header: AppBar {
        title: qsTr("Submit Your Feedback")
        back: true
    }

    FeedbackControllerState {
        id: form
        record: page.record
        feedback: field.text
    }

    Component.onCompleted: field.forceActiveFocus()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 30
        topPadding: 15
        spacing: 15

        // Says why nothing can be sent when no tutorial or episode was played.
        Label {
            objectName: "feedbackUnavailable"
            width: parent.width
            visible: text !== ""
            text: form.unavailableText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#B71C1C"
            font.pixelSize: 15
        }

        ScrollView {
            id: box
            width: parent.width
            height: 200

            background: Rectangle {
                radius: 10
                color: "white"
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? StyleConfig.blueAccent : "#9E9E9E"
            }

            TextArea {
                id: field
                objectName: "feedbackField"
                // Fifty lines tall, so that longer feedback scrolls inside the box.
                implicitHeight: Math.max(contentHeight, 50 * fontInfo.lineSpacing) + topPadding + bottomPadding
                placeholderText: qsTr("Enter Your Feedback")
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                padding: 12
                background: null
                Accessible.name: placeholderText
                // Tab leaves the field instead of typing a tab; Ctrl+Enter sends, Enter breaks the line.
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Tab) {
                        submit.forceActiveFocus(Qt.TabFocusReason)
                        event.accepted = true
                    } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ControlModifier)) {
                        form.submitFeedback()
                        event.accepted = true
                    }
                }

                FontMetrics {
                    id: fontInfo
                    font: field.font
                }
            }
        }

        StyledButton {
            id: submit
            objectName: "submitFeedback"
            width: parent.width
            text: qsTr("SUBMIT YOUR FEEDBACK")
            buttonStyle: StyleConfig.feedbackButtonStyle
            // While one is on its way, presses do nothing (the state ignores them).
            opacity: form.sending ? 0.6 : 1
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: qsTr("Send (Ctrl+Enter)")
            KeyNavigation.backtab: field
            KeyNavigation.tab: field
            onClicked: form.submitFeedback()
        }
    }
}
