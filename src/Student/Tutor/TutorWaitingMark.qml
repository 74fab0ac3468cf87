import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The foot of a question waiting in the outbox: "Waiting to send" (or "Sending..." once it
// is on its way) and the button that deletes it before it goes. A question that went out
// with no answer reads "Not sent: send again?" with a send button beside the delete button.
RowLayout {
    id: mark
    objectName: "waitingMark"
    property bool sending
    property bool unconfirmed
    signal deleteRequested
    signal sendRequested

    spacing: 4

    Icon {
        name: mark.sending ? "cloud_upload" : mark.unconfirmed ? "error" : "schedule"
        color: TeacherTheme.secondaryText
        size: 16
    }
    Label {
        text: mark.sending ? qsTr("Sending...") : mark.unconfirmed ? qsTr("Not sent: send again?") : qsTr("Waiting to send")
        color: TeacherTheme.secondaryText
        font.pixelSize: 11
        font.italic: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppBarButton {
        objectName: "sendAgain"
        visible: mark.unconfirmed && !mark.sending
        iconName: "send"
        iconColor: TeacherTheme.secondaryText
        iconSize: 18
        tip: qsTr("Send again")
        focusPolicy: Qt.StrongFocus
        onClicked: mark.sendRequested()
    }
    AppBarButton {
        objectName: "deleteWaiting"
        visible: !mark.sending
        iconName: "delete"
        iconColor: TeacherTheme.secondaryText
        iconSize: 18
        tip: qsTr("Delete waiting question")
        focusPolicy: Qt.StrongFocus
        onClicked: mark.deleteRequested()
    }
}
