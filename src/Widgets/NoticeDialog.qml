import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// A dialog with a purple information icon, a bold title, a grey text and "UNDERSTOOD".
// Esc, Enter or the button close it.
Dialog {
    id: dialog
    objectName: "noticeDialog"
    property string heading
    property string message

    function show(title: string, text: string) {
        heading = title
        message = text
        open()
    }

    anchors.centerIn: Overlay.overlay
    width: Math.min(440, (parent ? parent.width : 440) - 48)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        radius: 16
        color: "white"
    }

    header: RowLayout {
        spacing: 8

        Item {
            Layout.preferredWidth: 16
        }

        Icon {
            name: "info"
            color: StyleConfig.purple
        }

        Label {
            Layout.topMargin: 20
            Layout.bottomMargin: 8
            Layout.fillWidth: true
            text: dialog.heading
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.bold: true
        }
    }

    contentItem: Label {
        objectName: "noticeMessage"
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "#757575"
        font.pixelSize: 15
        Accessible.role: Accessible.AlertMessage
        Accessible.name: dialog.heading + ": " + text
    }

    footer: DialogButtonBox {
        DialogButton {
            id: understood
            objectName: "noticeUnderstood"
            text: qsTr("UNDERSTOOD")
            font.bold: true
            textColor: StyleConfig.purple
            onClicked: dialog.close()
        }
    }

    onOpened: understood.forceActiveFocus()
}
