pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The video options sheet: the header with the current tutorial's title, then the rows
// the state lists (save or delete the offline copy, the documents, the exam history).
// Arrows move between rows, Enter chooses, Esc closes.
BottomSheet {
    id: sheet
    required property SubjectState subject

    height: content.implicitHeight

    background: Rectangle {
        color: "white"
        radius: 20
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: "white"
        }
    }

    // Each action's icon, its colour and the tile behind it.
    readonly property var looks: ({
            "save": ["download", "#4CAF50", "#E8F5E9"],
            "cancel": ["close", "#757575", "#EEEEEE"],
            "delete": ["delete", "#F44336", "#FFEBEE"],
            "aid": ["description", "#2196F3", "#E3F2FD"],
            "guide": ["menu_book", "#FF8F00", "#FFF8E1"],
            "history": ["history", "#009688", "#E0F2F1"]
        })

    // Every opening starts on the first row, also the return from a screen the sheet opened.
    onOpened: {
        rows.currentIndex = 0
        rows.forceActiveFocus()
    }

    ColumnLayout {
        id: content
        width: parent.width
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            width: 40
            height: 4
            radius: 2
            color: "#BDBDBD"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 12
            spacing: 12

            Rectangle {
                width: 44
                height: 44
                radius: 22
                color: "#F3E5F5"
                Icon {
                    anchors.centerIn: parent
                    name: "video_library"
                    color: "#6A1B9A"
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    text: qsTr("Video Options")
                    font.pixelSize: 18
                    font.bold: true
                }
                Label {
                    objectName: "sheetTitle"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: sheet.subject.sheetTitle
                    textFormat: Text.PlainText
                    color: "#757575"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: "#E0E0E0"
        }

        ListView {
            id: rows
            objectName: "sheetRows"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            implicitHeight: contentHeight
            interactive: false
            keyNavigationEnabled: true
            // The rows are counted, not listed: they are made again on every step of a save
            // and on the return from the history, and a new list would put the chosen row
            // back on the first one under the student's Enter.
            model: sheet.subject.sheetRows.length

            delegate: ItemDelegate {
                id: option
                required property int index
                readonly property var modelData: sheet.subject.sheetRows[index] ?? ({})
                readonly property var look: sheet.looks[modelData.action] ?? ["chevron_right", "#757575", "#EEEEEE"]
                width: rows.width
                height: 72
                Accessible.name: modelData.title
                Accessible.description: modelData.subtitle
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: sheet.subject.chooseOption(modelData.action)

                contentItem: RowLayout {
                    spacing: 16
                    Rectangle {
                        width: 44
                        height: 44
                        radius: 10
                        color: option.look[2]
                        Icon {
                            anchors.centerIn: parent
                            name: option.look[0]
                            color: option.look[1]
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: option.modelData.title
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                        Label {
                            Layout.fillWidth: true
                            text: option.modelData.subtitle
                            color: "#757575"
                        }
                    }
                    Icon {
                        name: "chevron_right"
                        color: "#9E9E9E"
                    }
                }

                background: Rectangle {
                    color: option.down ? "#EEEEEE" : option.activeFocus || option.hovered ? "#F5F5F5" : "white"

                    FocusMark {
                        anchors.margins: 2
                        shown: option.activeFocus
                    }
                }
            }
        }
    }
}
