import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One exam in the history's list view: the status picture on a tint of the status's
// colour, the date, the subject, the status pill and the score line. A click, Enter or
// Return opens its detail sheet (`opened`).
ItemDelegate {
    id: card
    // A row of ExamHistoryState.rows.
    property var row: ({})
    property color primary
    property color statusColor
    signal opened

    Accessible.name: row.date + ", " + row.subject + ", " + row.status
    onClicked: card.opened()
    Keys.onReturnPressed: card.opened()
    Keys.onEnterPressed: card.opened()

    background: Rectangle {
        radius: 12
        color: card.down ? "#FAFAFA" : card.hovered ? "#F5F5F5" : "white"
        // Shown also when the arrows made it the chosen row.
        border.width: card.activeFocus ? 2 : 0
        border.color: card.primary
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            implicitWidth: 65
            implicitHeight: 65
            radius: 10
            color: Qt.rgba(card.statusColor.r, card.statusColor.g, card.statusColor.b, 0.1)

            AnimatedImage {
                anchors.fill: parent
                anchors.margins: 6
                source: card.row.statusImage
                fillMode: Image.PreserveAspectFit
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                text: card.row.date
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
            }

            Label {
                Layout.fillWidth: true
                text: card.row.subject
                textFormat: Text.PlainText
                color: "#757575"
                font.pixelSize: 14
                elide: Text.ElideRight
            }

            RowLayout {
                spacing: 8

                Label {
                    text: card.row.status
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                    font.bold: true
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 3
                    bottomPadding: 3
                    background: Rectangle {
                        radius: 10
                        color: card.statusColor
                    }
                }

                Label {
                    text: card.row.score
                    textFormat: Text.PlainText
                }
            }
        }

        Icon {
            name: "arrow_forward_ios"
            size: 18
            color: "#9E9E9E"
        }
    }
}
