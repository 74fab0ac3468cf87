pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCharts
import Kestrune

// The chart view of the exam history: the scores' trend as a smoothed line over a tinted
// area with a dot per exam, and the pie of passed against failed exams. The series are
// filled here from the state's figures on each answer; the looks stay in this file.
PageScroller {
    id: charts
    required property ExamHistoryState examHistory
    property color primary
    property color passColor
    property color failColor
    clip: true

    Component.onCompleted: charts.fill()

    Connections {
        target: charts.examHistory
        function onContentChanged() {
            charts.fill()
        }
    }

    function fill() {
        fillLine(charts.examHistory.lineChart)
        fillPie(charts.examHistory.verdictSections)
    }

    function fillLine(line: var) {
        for (const series of [curve, upperEdge, lowerEdge, dots])
            series.clear()
        for (const label of examAxis.categoriesLabels)
            examAxis.remove(label)
        if (!line.points)
            return
        for (const point of line.curve) {
            curve.append(point.x, point.y)
            upperEdge.append(point.x, point.y)
        }
        lowerEdge.append(0, line.low)
        lowerEdge.append(line.points[line.points.length - 1].x, line.low)
        line.points.forEach((point, index) => {
            dots.append(point.x, point.y)
            examAxis.append(line.labels[index], point.x)
        })
        examAxis.min = line.left
        examAxis.max = line.right
        scoreAxis.min = line.low
        scoreAxis.max = line.high
    }

    function fillPie(sections: var) {
        verdicts.clear()
        for (const section of sections) {
            const slice = verdicts.append(section.label, section.count)
            slice.color = section.passed ? charts.passColor : charts.failColor
            slice.labelVisible = section.count > 0
            slice.labelPosition = PieSlice.LabelInsideHorizontal
            slice.labelColor = "white"
            slice.labelFont = Qt.font({ "bold": true, "pixelSize": 14 })
            // A line in the backdrop's colour draws the gap between the sections.
            slice.borderColor = "white"
            slice.borderWidth = 2
        }
    }

    ColumnLayout {
        width: charts.availableWidth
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
                visible: !charts.examHistory.hasLineData
                text: qsTr("No data to show")
            }

            ChartView {
                id: lineChart
                objectName: "lineChart"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                visible: charts.examHistory.hasLineData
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
                    color: Qt.rgba(charts.primary.r, charts.primary.g, charts.primary.b, 0.2)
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
                    color: charts.primary
                    width: 3
                    capStyle: Qt.RoundCap
                }

                ScatterSeries {
                    id: dots
                    name: "examDots"
                    axisX: examAxis
                    axisY: scoreAxis
                    color: charts.primary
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
                visible: !charts.examHistory.hasPieData
                text: qsTr("No data to show")
            }

            ChartView {
                id: verdictChart
                objectName: "verdictChart"
                anchors.fill: parent
                visible: charts.examHistory.hasPieData
                legend.visible: false
                backgroundColor: "transparent"
                antialiasing: true

                readonly property real span: Math.max(1, Math.min(plotArea.width, plotArea.height))

                PieSeries {
                    id: verdicts
                    name: "verdicts"
                    size: Math.min(1, 160 / verdictChart.span)
                    holeSize: Math.min(1, 80 / verdictChart.span)
                }
            }
        }
    }
}
