pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The student's past exams, all or those of one tutorial (`tutorialId`, the empty text for
// all): the statistics panel, then the charts (ExamHistoryCharts) or the list
// (ExamHistoryCard); a card opens its detail sheet (ExamDetailSheet).
Page {
    id: page
    // The tutorial's id as the opening screen holds it.
    property var tutorialId: ""

    readonly property color primary: Material.primary

    background: Rectangle {
        color: "#F3E5F5"
    }

    header: AppBar {
        title: qsTr("Exam History")
        showsCachedAge: true
        back: true
        shadow: false

        StudentChrome {
            form: StudentChromeState.Titled
        }
    }

    ExamHistoryState {
        id: history
        objectName: "historyState"
        tutorialId: page.tutorialId
    }

    Component.onCompleted: history.getExamList()

    function tint(base: color, alpha: real): color {
        return Qt.rgba(base.r, base.g, base.b, alpha)
    }

    // A status's colour: green for "Pass", red for anything else.
    readonly property color passColor: "#4CAF50"
    readonly property color failColor: "#FF5252"
    function statusColor(row: var): color {
        return row.passed ? page.passColor : page.failColor
    }

    function openDetail(row: var) {
        detailSheet.row = row
        detailSheet.statusColor = page.statusColor(row)
        detailSheet.open()
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 40
        running: history.exams.pending
        visible: running
    }

    // The error view.
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: history.exams.status === Fetch.Failed
        spacing: 12

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "error_outline"
            size: 64
            color: "#F44336"
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Oops! Something went wrong")
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            objectName: "historyError"
            Layout.fillWidth: true
            text: history.exams.error
            textFormat: Text.PlainText
            color: "#616161"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        DialogButton {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Try Again")
            fill: page.primary
            textColor: "white"
            focus: visible
            onClicked: history.getExamList()
        }
    }

    // The empty view.
    ColumnLayout {
        anchors.centerIn: parent
        visible: history.empty
        spacing: 12

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "history"
            size: 64
            color: "#9E9E9E"
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("No Exam History Found")
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Complete your first exam to see your progress here.")
            color: "#757575"
        }
    }

    // The content.
    ColumnLayout {
        anchors.fill: parent
        visible: history.exams.status === Fetch.Finished && !history.empty
        spacing: 8

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: panel.implicitHeight + 32
            // Opaque, so that the square corner piece below does not show darker.
            color: Qt.tint("#F3E5F5", page.tint(page.primary, 0.1))
            radius: 20

            // Square upper corners: only the bottom ones are rounded.
            Rectangle {
                width: parent.width
                height: parent.radius
                color: parent.color
            }

            ColumnLayout {
                id: panel
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12

                Label {
                    text: qsTr("Performance Overview")
                    color: page.primary
                    font.pixelSize: 18
                    font.bold: true
                    Accessible.role: Accessible.Heading
                }

                RowLayout {
                    spacing: 12

                    ExamStatCard {
                        objectName: "averageCard"
                        label: qsTr("Average Score")
                        value: history.averageText
                        iconName: "trending_up"
                        tone: "#2196F3"
                    }

                    ExamStatCard {
                        objectName: "highestCard"
                        label: qsTr("Highest Score")
                        value: history.highestText
                        iconName: "emoji_events"
                        tone: "#FFC107"
                    }
                }

                RowLayout {
                    spacing: 12

                    ExamStatCard {
                        label: qsTr("C (Competent)")
                        value: String(history.passCount)
                        iconName: "check_circle"
                        tone: "#4CAF50"
                    }

                    ExamStatCard {
                        label: qsTr("NYC")
                        value: String(history.failCount)
                        iconName: "cancel"
                        tone: "#F44336"
                    }
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: 16

            Label {
                text: history.viewLabel
                font.bold: true
                // The switch beside it carries the same name.
                Accessible.ignored: true
            }

            Switch {
                objectName: "viewSwitch"
                checked: history.showChart
                Accessible.name: history.viewLabel
                onToggled: history.showChart = checked
            }
        }

        // Both views stay built; the switch shows one (a Loader cannot make components
        // bound to this file in Qt 6.4).
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: history.showChart ? 0 : 1

            ExamHistoryCharts {
                examHistory: history
                primary: page.primary
                passColor: page.passColor
                failColor: page.failColor
            }

            ListView {
                id: examList
                objectName: "examList"
                clip: true
                spacing: 8
                topMargin: 4
                bottomMargin: 12
                model: history.rows
                keyNavigationEnabled: true
                focus: true
                ScrollBar.vertical: ListScrollBar {}

                delegate: ExamHistoryCard {
                    required property int index
                    required property var modelData

                    x: 16
                    width: ListView.view.width - 32
                    objectName: "examCard" + index
                    // Each card is a Tab stop; the one reached is the list's current row.
                    focusPolicy: Qt.StrongFocus
                    onActiveFocusChanged: if (activeFocus)
                        examList.currentIndex = index
                    row: modelData
                    primary: page.primary
                    statusColor: page.statusColor(modelData)
                    onOpened: page.openDetail(modelData)
                }
            }
        }
    }

    ExamDetailSheet {
        id: detailSheet
    }
}
