import QtQuick
import Kestrune

// The mark of the keyboard focus: a ring just outside the control it is put in, shown
// while that control has the focus from the keyboard (a click shows none). A row of a
// list or sheet that gets the focus as the chosen row sets `shown` to its activeFocus.
Rectangle {
    id: mark
    // A control (which tells the keyboard's focus apart as visualFocus) or a plain item.
    property var control: parent
    property bool shown: !!control && ("visualFocus" in control ? control.visualFocus : control.activeFocus)

    anchors.fill: parent
    anchors.margins: -3
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: StyleConfig.blueAccent
    visible: shown
    z: 10
}
