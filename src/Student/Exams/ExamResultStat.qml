import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One count of the exam result: a tinted round icon, the value and its label, in an equal
// share of the row's width so that the three labels stand apart. Held at the row's top: a
// label that wraps onto a second line must not lower its figure below the others.
ColumnLayout {
    id: stat
    property string label
    property string value
    property string iconName
    property color color

    Layout.alignment: Qt.AlignTop
    Layout.fillWidth: true
    Layout.preferredWidth: 1
    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 44
        Layout.preferredHeight: 44
        radius: 22
        color: Qt.rgba(stat.color.r, stat.color.g, stat.color.b, 0.12)

        Icon {
            anchors.centerIn: parent
            name: stat.iconName
            color: stat.color
        }
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: stat.value
        textFormat: Text.PlainText
        color: "black"
        font.pixelSize: 18
        font.bold: true
    }
    Label {
        Layout.fillWidth: true
        text: stat.label
        color: "#757575"
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
