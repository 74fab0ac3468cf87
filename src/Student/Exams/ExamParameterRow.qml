import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One row of the exam set-up card: an icon, a grey label and the value in bold.
RowLayout {
    id: row
    property string iconName
    property string label
    property string value

    Layout.fillWidth: true
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    Icon {
        name: row.iconName
        color: "#757575"
        size: 20
    }

    Label {
        text: row.label
        color: "#757575"
        font.pixelSize: 16
    }

    Label {
        Layout.fillWidth: true
        text: row.value
        textFormat: Text.PlainText
        color: "black"
        font.pixelSize: 16
        font.bold: true
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
    }
}
