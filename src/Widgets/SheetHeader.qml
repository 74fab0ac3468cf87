import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The header bar of a titled sheet: its title on the left, a close button on the right.
Rectangle {
    id: header
    property string title
    signal closeRequested

    implicitHeight: 52
    color: Material.primary

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: header.title
            color: "white"
            font.family: "Lato"
            font.pixelSize: 18
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        AppBarButton {
            iconName: "close"
            tip: qsTr("Close")
            onClicked: header.closeRequested()
        }
    }
}
