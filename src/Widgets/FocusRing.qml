import QtQuick
import QtQuick.Templates as T
import Kestrune

// The visible keyboard focus of a round player button: a ring around it while it holds
// the focus from the keyboard. Put it inside the control it marks.
Rectangle {
    required property T.Control control
    property color ringColor: StyleConfig.amber

    anchors.fill: parent
    radius: Math.min(width, height) / 2
    color: "transparent"
    border.width: 2
    border.color: ringColor
    visible: control.visualFocus
}
