import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// A card of the exam history's statistics panel: an icon and the label in grey, and the
// value below in the card's colour. Laid out in rows of equally wide cards.
Rectangle {
    id: card
    property string label
    property string value
    property string iconName
    property color tone

    Layout.fillWidth: true
    Layout.preferredWidth: 1
    implicitHeight: cardColumn.implicitHeight + 24
    radius: 12
    color: "white"
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    ColumnLayout {
        id: cardColumn
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6

        RowLayout {
            spacing: 6

            Icon {
                name: card.iconName
                size: 20
                color: card.tone
            }

            Label {
                text: card.label
                color: "#757575"
            }
        }

        Label {
            text: card.value
            color: card.tone
            font.pixelSize: 20
            font.bold: true
        }
    }
}
