pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// One card of the profile: a heading, then each field's label over its value. Each card
// is a Tab stop, so that the page can be gone through from the keyboard.
Pane {
    id: card
    property string heading
    property var rows: []

    Material.elevation: 2
    padding: 16
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Grouping
    Accessible.name: heading

    // Two children: the card takes its size from the column, not from the mark.
    contentWidth: fields.implicitWidth
    contentHeight: fields.implicitHeight

    FocusMark {}

    ColumnLayout {
        id: fields
        anchors.fill: parent
        spacing: 0

        Label {
            textFormat: Text.PlainText
            Layout.bottomMargin: 8
            text: card.heading
            font.pixelSize: 20
            font.bold: true
            font.capitalization: Font.AllUppercase
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Repeater {
            model: card.rows

            ColumnLayout {
                id: row
                required property int index
                required property var modelData

                Layout.fillWidth: true
                spacing: 2

                MenuSeparator {
                    Layout.fillWidth: true
                    visible: row.index > 0
                }

                Label {
                    textFormat: Text.PlainText
                    text: row.modelData.label
                    font.pixelSize: 16
                }

                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    objectName: "value_" + row.modelData.label
                    text: row.modelData.value
                    color: "#757575"
                    wrapMode: Text.Wrap
                    Accessible.name: row.modelData.label + ": " + text
                }
            }
        }
    }
}
