import QtQuick
import QtQuick.Controls

// A text button of a sheet or dialog: filled with `fill` (none when transparent), corners
// rounded at `radius`. Enter presses it as Space does; its text is its accessible name.
Button {
    id: button
    property color fill: "transparent"
    property color textColor: "black"
    property real radius: 8

    // Texts are shown as written, not in the style's capitals.
    font.capitalization: Font.MixedCase
    Accessible.name: text
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    contentItem: Text {
        textFormat: Text.PlainText
        text: button.text
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitWidth: 88
        implicitHeight: 40
        radius: button.radius
        color: button.down ? Qt.darker(button.fill.a > 0 ? button.fill : "#F5F5F5", 1.15)
                           : button.hovered && button.fill.a === 0 ? "#F5F5F5" : button.fill
        border.width: button.visualFocus ? 2 : 0
        border.color: "#448AFF"
    }
}
