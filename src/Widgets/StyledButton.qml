import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kestrune

// A button drawn in one of StyleConfig's button styles (actionButtonStyle, feedbackButtonStyle).
Button {
    id: button
    property var buttonStyle: StyleConfig.actionButtonStyle
    property color textColor: "white"

    Material.elevation: buttonStyle.elevation
    Material.background: buttonStyle.background
    Material.foreground: "white"
    Accessible.name: text

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 44
        radius: Math.min(button.buttonStyle.radius, height / 2)
        // Lighter under the pointer (a tint of white, so that black lightens too).
        color: button.down ? Qt.darker(button.buttonStyle.background, 1.2) : button.hovered ? Qt.tint(button.buttonStyle.background, "#26FFFFFF") : button.buttonStyle.background
        border.color: button.visualFocus ? StyleConfig.blueAccent : button.buttonStyle.outline
        border.width: button.visualFocus ? 2 : button.buttonStyle.outlineWidth
    }
}
