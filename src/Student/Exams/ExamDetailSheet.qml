pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The detail sheet of one past exam, half the window high: its status picture and the
// rows of ExamHistoryState.rowOf's "details", the status row in the status's colour.
BottomSheet {
    id: detailSheet
    objectName: "detailSheet"
    property var row: ({})
    property color statusColor: "white"

    height: (parent ? parent.height : 0) / 2
    padding: 0
    background: Rectangle {
        color: "white"
        radius: 16

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        SheetHeader {
            Layout.fillWidth: true
            title: qsTr("Exam Detail")
            onCloseRequested: detailSheet.close()
        }

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 80
            implicitHeight: 80
            radius: 40
            color: Qt.rgba(detailSheet.statusColor.r, detailSheet.statusColor.g, detailSheet.statusColor.b, 0.1)

            AnimatedImage {
                anchors.fill: parent
                anchors.margins: 12
                source: detailSheet.row.statusImage ?? ""
                fillMode: Image.PreserveAspectFit
                playing: detailSheet.visible
            }
        }

        PageScroller {
            id: detailScroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Column {
                width: detailScroll.availableWidth
                spacing: 10

                Repeater {
                    objectName: "detailRows"
                    model: detailSheet.row.details ?? []

                    RowLayout {
                        id: detailRow
                        required property var modelData
                        x: 24
                        width: parent.width - 48
                        spacing: 8

                        Label {
                            Layout.preferredWidth: 120
                            text: detailRow.modelData.label
                            font.bold: true
                        }

                        Label {
                            Layout.fillWidth: true
                            text: detailRow.modelData.value
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.bold: detailRow.modelData.emphasis
                            color: detailRow.modelData.emphasis ? detailSheet.statusColor : "#212121"
                        }
                    }
                }
            }
        }
    }
}
