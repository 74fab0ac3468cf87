import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The connection status as a card in the status colour: an icon in a tinted circle, the
// title and the message, centred.
Frame {
    id: card
    property color tint
    property string iconName
    property string title
    property string message

    padding: 16
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ". " + message

    background: Rectangle {
        radius: 12
        color: "white"
        border.color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.3)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 72
            implicitHeight: 72
            radius: 36
            color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.1)

            Icon {
                anchors.centerIn: parent
                name: card.iconName
                size: 40
                color: card.tint
            }
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: card.title
            color: card.tint
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.message
            color: Qt.rgba(0, 0, 0, 0.87)
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
