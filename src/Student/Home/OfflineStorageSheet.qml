pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// "Saved for offline": the saved videos and episodes with their size and date, the saves
// still running, the total and the free space of the disk. Up and Down move through the
// list, Enter deletes the copy or cancels the save of the current row, Esc closes.
BottomSheet {
    id: sheet
    objectName: "offlineStorageSheet"
    height: Math.min(parent ? parent.height * 0.75 : 480, 480)
    padding: 0

    OfflineStorageState {
        id: storage
    }

    onAboutToShow: storage.refresh()
    onOpened: copyList.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SheetHeader {
            Layout.fillWidth: true
            title: qsTr("Saved for offline")
            onCloseRequested: sheet.close()
        }

        Label {
            objectName: "offlineStorageEmpty"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: storage.empty
            textFormat: Text.PlainText
            text: qsTr("Nothing is saved for offline yet.")
            color: "#616161"
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
        }

        ListView {
            id: copyList
            objectName: "offlineCopies"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !storage.empty
            clip: true
            model: storage.copies
            keyNavigationEnabled: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Saved for offline")
            ScrollBar.vertical: ListScrollBar {}

            delegate: FocusScope {
                id: row
                required property int index
                required property string title
                required property string detail
                required property bool saving
                required property real progress

                width: ListView.view.width
                implicitHeight: rowLayout.implicitHeight + 16

                Rectangle {
                    anchors.fill: parent
                    color: row.ListView.isCurrentItem && copyList.activeFocus ? "#EDE7F6" : "transparent"
                }

                RowLayout {
                    id: rowLayout
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 8
                    spacing: 12

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.title
                            font.pixelSize: 15
                            font.bold: true
                            elide: Text.ElideMiddle
                        }

                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.detail
                            color: "#616161"
                            font.pixelSize: 13
                        }

                        ProgressBar {
                            Layout.fillWidth: true
                            visible: row.saving
                            indeterminate: row.progress < 0
                            value: Math.max(0, row.progress)
                        }
                    }

                    DialogButton {
                        focus: true
                        text: row.saving ? qsTr("Cancel") : qsTr("Delete")
                        textColor: row.saving ? "#616161" : "#D32F2F"
                        Accessible.name: row.saving ? qsTr("Cancel saving %1").arg(row.title)
                                                    : qsTr("Delete %1").arg(row.title)
                        onClicked: row.saving ? storage.cancel(row.index) : storage.remove(row.index)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: "#E0E0E0"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16

            Label {
                objectName: "offlineStorageTotal"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: storage.totalText
                font.pixelSize: 14
                font.bold: true
            }

            Label {
                objectName: "offlineStorageFree"
                textFormat: Text.PlainText
                text: storage.freeText
                color: "#616161"
                font.pixelSize: 14
            }
        }
    }
}
