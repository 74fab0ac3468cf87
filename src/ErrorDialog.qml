import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The sign-in error dialog: a red error icon with "Authentication Error", the message,
// and "OK". Esc or Enter closes it.
Dialog {
    id: dialog
    objectName: "errorDialog"
    property string message

    function show(text) {
        message = text
        open()
    }

    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    header: RowLayout {
        spacing: 8

        Item { Layout.preferredWidth: 16 }

        Icon {
            name: "error_outline"
            color: "red"
        }

        Label {
            textFormat: Text.PlainText
            Layout.topMargin: 20
            Layout.bottomMargin: 8
            text: qsTr("Authentication Error")
            font.pixelSize: 20
            font.bold: true
        }
    }

    contentItem: Label {
        objectName: "errorMessage"
        textFormat: Text.PlainText
        text: dialog.message
        wrapMode: Text.Wrap
        font.pixelSize: 16
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        Keys.onReturnPressed: dialog.close()
        Keys.onEnterPressed: dialog.close()
    }

    footer: DialogButtonBox {
        Button {
            id: okButton
            objectName: "errorOkButton"
            text: qsTr("OK")
            Accessible.name: text
            palette.buttonText: "white"
            background: Rectangle {
                implicitWidth: 72
                implicitHeight: 36
                radius: 4
                color: "#0D47A1"
            }
            contentItem: Text {
                textFormat: Text.PlainText
                text: okButton.text
                color: "white"
                font: okButton.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: dialog.close()
        }
    }

    onOpened: contentItem.forceActiveFocus()
}
