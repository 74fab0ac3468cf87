import QtQuick
import Kestrune

// A podcast subject's badge: a white-tinted circle with a white border and the title's
// first character, upper-cased; a podcast symbol stands in for an empty title.
Rectangle {
    id: badge
    property string title

    implicitWidth: 60
    implicitHeight: 60
    radius: 30
    color: Qt.rgba(1, 1, 1, 0.15)
    border.color: "white"
    border.width: 1

    CourseCardPodcustState {
        id: looks
        title: badge.title
    }

    Text {
        anchors.centerIn: parent
        visible: looks.initial !== ""
        text: looks.initial
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 26
        font.bold: true
    }

    Icon {
        anchors.centerIn: parent
        visible: looks.initial === ""
        name: "podcasts"
        color: "white"
    }
}
