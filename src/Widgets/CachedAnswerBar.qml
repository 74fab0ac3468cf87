import QtQuick
import QtQuick.Controls
import Kestrune

// The slim line under an app bar while the screen shows answers kept from an earlier
// visit because the network is down: "Offline · saved 3 hours ago". It goes as soon as a
// live answer arrives. Screen readers read it out.
Rectangle {
    id: line
    objectName: "cachedAnswerBar"
    visible: CachedAnswerAge.offline
    implicitHeight: visible ? label.implicitHeight + 8 : 0
    color: "#FFF3E0"

    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Label {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, line.width - 32)
        textFormat: Text.PlainText
        text: CachedAnswerAge.text
        color: "#5D4037"
        font.pixelSize: 13
        elide: Text.ElideRight
    }
}
