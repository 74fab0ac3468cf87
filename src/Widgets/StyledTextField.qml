import QtQuick
import QtQuick.Controls
import Kestrune

// A form text field in the shared input style: hint, an icon before the text.
TextField {
    id: field
    property string hint
    property string iconName

    placeholderText: hint
    leftPadding: iconName ? 44 : 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    implicitHeight: 40
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true
    Accessible.name: hint
    // Qt 6.4 gives no accessible name at all to a field whose accessible carries the password
    // flag, so a screen reader said only "password text". The flag is taken off again when
    // Qt sets it: the field still tells it is a password field (from its echo mode), and its
    // name is read.
    Accessible.onPasswordEditChanged: {
        if (Accessible.passwordEdit)
            Accessible.passwordEdit = false
    }

    background: Rectangle {
        radius: Math.min(StyleConfig.inputStyle.radius, height / 2)
        color: StyleConfig.inputStyle.fill
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? StyleConfig.inputStyle.focusColor : StyleConfig.inputStyle.outline

        Icon {
            visible: field.iconName !== ""
            name: field.iconName
            color: field.activeFocus ? StyleConfig.inputStyle.focusColor : "#616161"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
