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
        // A button without a fill is marked in a tint of its own text colour, which reads
        // on any sheet (white text on the blue sheet stays readable under the pointer).
        readonly property color tint: Qt.rgba(button.textColor.r, button.textColor.g, button.textColor.b, button.down ? 0.2 : 0.12)
        color: button.fill.a === 0 ? (button.down || button.hovered ? tint : "transparent")
                                   : button.down ? Qt.darker(button.fill, 1.15) : button.hovered ? Qt.tint(button.fill, "#1FFFFFFF") : button.fill
        border.width: button.visualFocus ? 2 : 0
        border.color: "#448AFF"
    }
}
