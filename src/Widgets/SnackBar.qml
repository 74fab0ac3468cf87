import QtQuick
import QtQuick.Controls

// A short message at the foot of a screen (a snack bar), gone after a few seconds. Its
// text is in the accessibility tree only while it shows.
Rectangle {
    id: snack
    objectName: "snackBar"
    property string text

    function show(message: string, milliseconds: int) {
        text = message;
        visible = true;
        hideTimer.interval = milliseconds;
        hideTimer.restart();
    }

    width: Math.min(parent.width - 24, snackText.implicitWidth + 32)
    height: snackText.implicitHeight + 24
    radius: 4
    color: "#323232"
    visible: false
    z: 2

    Label {
        id: snackText
        anchors.centerIn: parent
        width: parent.width - 32
        text: snack.text
        textFormat: Text.PlainText
        color: "white"
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        Accessible.ignored: !snack.visible
    }
    Timer {
        id: hideTimer
        onTriggered: snack.visible = false
    }
}
