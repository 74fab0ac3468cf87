import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// Asks before a question waiting in the outbox is deleted, so that a slip of the pointer
// (the next bubble moves up under it) or of the keyboard throws nothing away. "Keep", Esc
// and a click outside keep it; the keys start on "Keep".
Dialog {
    id: dialog
    objectName: "deleteWaitingDialog"
    property var outboxId: 0
    signal confirmed(var outboxId)

    function ask(id) {
        outboxId = id
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Delete this question?")

    background: Rectangle {
        radius: 16
        color: "white"
    }

    contentItem: Label {
        text: qsTr("It has not been sent yet. Deleted, it will not be sent.")
        wrapMode: Text.Wrap
        color: TeacherTheme.secondaryText
        font.pixelSize: 15
        Accessible.role: Accessible.AlertMessage
        Accessible.name: dialog.title + " " + text
    }

    footer: DialogButtonBox {
        DialogButton {
            id: keep
            objectName: "keepWaiting"
            text: qsTr("Keep")
            textColor: TeacherTheme.tutorBlue
            onClicked: dialog.close()
        }
        DialogButton {
            objectName: "confirmDeleteWaiting"
            text: qsTr("Delete")
            textColor: "white"
            fill: "#D32F2F"
            onClicked: {
                dialog.close()
                dialog.confirmed(dialog.outboxId)
            }
        }
    }

    onOpened: keep.forceActiveFocus(Qt.TabFocusReason)
}
