import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The foot of a question waiting in the outbox: "Waiting to send" (or "Sending..." once it
// is on its way) and the button that deletes it before it goes.
RowLayout {
    id: mark
    objectName: "waitingMark"
    property bool sending
    signal deleteRequested

    spacing: 4

    Icon {
        name: mark.sending ? "cloud_upload" : "schedule"
        color: TeacherTheme.secondaryText
        size: 16
    }
    Label {
        text: mark.sending ? qsTr("Sending...") : qsTr("Waiting to send")
        color: TeacherTheme.secondaryText
        font.pixelSize: 11
        font.italic: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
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
