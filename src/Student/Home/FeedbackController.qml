import QtQuick
import QtQuick.Controls
import Kestrune

// Free-text feedback on one tutorial or podcast episode (`record`, as the opening screen
// holds it). Enter sends it; Shift+Enter starts a new line.
Page {
    id: page
    property var record: null

    header: AppBar {
        title: qsTr("Submit Your Feedback")
        back: true
    }

    FeedbackControllerState {
        id: form
        record: page.record || {}
        feedback: field.text
    }

    Component.onCompleted: field.forceActiveFocus()
    // Enter anywhere on the form sends it, as the button does.
    Keys.onReturnPressed: form.submitFeedback()
    Keys.onEnterPressed: form.submitFeedback()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 30
        topPadding: 15
        spacing: 15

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
                // Tab leaves the field instead of typing a tab; Enter sends, Shift+Enter breaks the line.
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Tab) {
                        submit.forceActiveFocus(Qt.TabFocusReason)
                        event.accepted = true
                    } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !(event.modifiers & Qt.ShiftModifier)) {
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
            KeyNavigation.backtab: field
            KeyNavigation.tab: field
            onClicked: form.submitFeedback()
        }
    }
}
