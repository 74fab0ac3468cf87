pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtCharts
import Kestrune

// The student's past exams, all or those of one tutorial (`tutorialId`, the empty text for
// all): the statistics panel, then the charts or the list; a card opens its detail sheet.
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

    // The charts are Qt Charts objects that the state fills from each answer.
    function fillCharts() {
        history.fillLineChart(curve, upperEdge, lowerEdge, dots, examAxis, scoreAxis)
        history.fillVerdictPie(verdicts)
    }

    Connections {
        target: history
        function onContentChanged() {
            page.fillCharts()
        }
    }

    function openDetail(row: var) {
        detailSheet.row = row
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

            ScrollView {
                id: chartScroll
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: chartScroll.availableWidth
                    spacing: 8

                    Label {
                        Layout.leftMargin: 16
                        text: qsTr("Performance Trend")
                        font.pixelSize: 16
                        font.bold: true
                        Accessible.role: Accessible.Heading
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 220

                        Label {
                            anchors.centerIn: parent
                            visible: !history.hasLineData
                            text: qsTr("No data to show")
                        }

                        ChartView {
                            id: lineChart
                            objectName: "lineChart"
                            anchors.fill: parent
                            anchors.leftMargin: 8
                            anchors.rightMargin: 8
                            visible: history.hasLineData
                            legend.visible: false
                            backgroundColor: "transparent"
                            antialiasing: true

                            // QValueAxis under its older QML name, which the QML tools resolve.
                            ValuesAxis {
                                id: scoreAxis
                                labelFormat: "%g"
                            }

                            CategoryAxis {
                                id: examAxis
                                labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
                                labelsFont.pixelSize: 12
                            }

                            AreaSeries {
                                axisX: examAxis
                                axisY: scoreAxis
                                color: page.tint(page.primary, 0.2)
                                borderWidth: 0
                                upperSeries: LineSeries {
                                    id: upperEdge
                                }
                                lowerSeries: LineSeries {
                                    id: lowerEdge
                                }
                            }

                            LineSeries {
                                id: curve
                                axisX: examAxis
                                axisY: scoreAxis
                                color: page.primary
                                width: 3
                                capStyle: Qt.RoundCap
                            }

                            ScatterSeries {
                                id: dots
                                name: "examDots"
                                axisX: examAxis
                                axisY: scoreAxis
                                color: page.primary
                                borderColor: "white"
                                markerSize: 9
                            }

                            // A light grey border around the plot.
                            Rectangle {
                                x: lineChart.plotArea.x
                                y: lineChart.plotArea.y
                                width: lineChart.plotArea.width
                                height: lineChart.plotArea.height
                                color: "transparent"
                                border.color: "#E0E0E0"
                            }
                        }
                    }

                    Label {
                        Layout.leftMargin: 16
                        text: qsTr("C vs NYC")
                        font.pixelSize: 16
                        font.bold: true
                        Accessible.role: Accessible.Heading
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 220

                        Label {
                            objectName: "pieNoData"
                            anchors.centerIn: parent
                            visible: !history.hasPieData
                            text: qsTr("No data to show")
                        }

                        ChartView {
                            id: verdictChart
                            objectName: "verdictChart"
                            anchors.fill: parent
                            visible: history.hasPieData
                            legend.visible: false
                            backgroundColor: "transparent"
                            antialiasing: true

                            readonly property real span: Math.max(1, Math.min(plotArea.width, plotArea.height))

                            PieSeries {
                                id: verdicts
                                size: Math.min(1, 160 / verdictChart.span)
                                holeSize: Math.min(1, 80 / verdictChart.span)
                            }

                        }
                    }
                }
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
                ScrollBar.vertical: ScrollBar {}

                delegate: ItemDelegate {
                    id: card
                    required property int index
                    required property var modelData

                    x: 16
                    width: ListView.view.width - 32
                    objectName: "examCard" + index
                    Accessible.name: modelData.date + ", " + modelData.subject + ", " + modelData.status
                    onClicked: page.openDetail(modelData)
                    Keys.onReturnPressed: page.openDetail(modelData)
                    Keys.onEnterPressed: page.openDetail(modelData)

                    background: Rectangle {
                        radius: 12
                        color: card.down ? "#FAFAFA" : "white"
                        border.width: card.visualFocus ? 2 : 0
                        border.color: page.primary
                    }

                    contentItem: RowLayout {
                        spacing: 12

                        Rectangle {
                            implicitWidth: 65
                            implicitHeight: 65
                            radius: 10
                            color: page.tint(card.modelData.statusColor, 0.1)

                            AnimatedImage {
                                anchors.fill: parent
                                anchors.margins: 6
                                source: card.modelData.statusImage
                                fillMode: Image.PreserveAspectFit
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            Label {
                                text: card.modelData.date
                                textFormat: Text.PlainText
                                font.pixelSize: 16
                                font.bold: true
                            }

                            Label {
                                Layout.fillWidth: true
                                text: card.modelData.subject
                                textFormat: Text.PlainText
                                color: "#757575"
                                font.pixelSize: 14
                                elide: Text.ElideRight
                            }

                            RowLayout {
                                spacing: 8

                                Label {
                                    text: card.modelData.status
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
                                        color: card.modelData.statusColor
                                    }
                                }

                                Label {
                                    text: card.modelData.score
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
            }
        }
    }

    BottomSheet {
        id: detailSheet
        objectName: "detailSheet"
        property var row: ({})

        height: (page.Window.height || page.height) / 2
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
                color: page.tint(detailSheet.row.statusColor ?? "white", 0.1)

                AnimatedImage {
                    anchors.fill: parent
                    anchors.margins: 12
                    source: detailSheet.row.statusImage ?? ""
                    fillMode: Image.PreserveAspectFit
                    playing: detailSheet.visible
                }
            }

            ScrollView {
                id: detailScroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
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
                                color: detailRow.modelData.emphasis ? detailRow.modelData.color : "#212121"
                            }
                        }
                    }
                }
            }
        }
    }
}
