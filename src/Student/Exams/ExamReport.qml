pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtCharts
import Kestrune

// The "Report" tab: each subject's average as a share of a pie that grows in, and as a
// list coloured by band. Touching a section or tapping a row selects that subject in both.
Page {
    id: page
    // Off shows the pie at full size at once (the benchmark's baseline).
    property bool growIn: true

    header: AppBar {
        title: qsTr("Performance Analysis")
        showsCachedAge: true

        StudentChrome {
            sheetColor: StyleConfig.purple
        }
    }

    ExamReportState {
        id: report
        objectName: "reportState"
        growIn: page.growIn
    }

    Component.onCompleted: report.open()

    function tint(base: color, alpha: real): color {
        return Qt.rgba(base.r, base.g, base.b, alpha)
    }

    // A subject's colour by its position; after ten the colours come round again.
    readonly property var palette: ["#4285F4", "#EA4335", "#34A853", "#673AB7", "#FFA000", "#009688", "#9E9E9E",
        "#3949AB", "#00ACC1", "#E91E63"]
    function subjectColor(index: int): color {
        return index < 0 ? "transparent" : page.palette[index % page.palette.length]
    }
    // An average's colour by its band (ExamReportState.Band): green, amber, red.
    function bandColor(band: int): color {
        return band === ExamReportState.Good ? "#4CAF50" : band === ExamReportState.Fair ? "#FFC107" : "#F44336"
    }

    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 40
        running: report.scores.pending
        visible: running
    }

    Label {
        objectName: "reportError"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: report.scores.status === Fetch.Failed
        text: qsTr("Error: %1").arg(report.scores.error)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Column {
        anchors.centerIn: parent
        visible: report.empty
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "analytics"
            size: 64
            color: "#9E9E9E"
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("NO EXAM DATA AVAILABLE")
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Complete exams to generate your performance report")
            color: "#757575"
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: report.scores.status === Fetch.Finished && !report.empty
        spacing: 0

        ColumnLayout {
            id: overview
            Layout.fillWidth: true
            // A share of the window's height; the list below takes the rest.
            Layout.fillHeight: false
            Layout.preferredHeight: (page.Window.height > 0 ? page.Window.height : page.height) * 0.45
            Layout.topMargin: 12
            spacing: 4

            Label {
                Layout.leftMargin: 16
                text: qsTr("Subject Performance Overview")
                font.pixelSize: 18
                font.bold: true
                Accessible.role: Accessible.Heading
            }

            Item {
                id: pieBox
                Layout.fillWidth: true
                Layout.fillHeight: true

                ChartView {
                    id: chart
                    objectName: "reportPie"
                    // A 1.3 aspect, as large as the block allows.
                    width: Math.min(pieBox.width, pieBox.height * 1.3)
                    height: width / 1.3
                    anchors.centerIn: parent
                    visible: report.hasPie
                    legend.visible: false
                    backgroundColor: "transparent"
                    antialiasing: true
                    margins.top: 0
                    margins.bottom: 0
                    margins.left: 0
                    margins.right: 0

                    // Pixels per unit of the series' relative sizes.
                    readonly property real span: Math.max(1, Math.min(plotArea.width, plotArea.height))
                    readonly property point centre: Qt.point(plotArea.x + plotArea.width / 2,
                                                             plotArea.y + plotArea.height / 2)

                    // Qt Charts measures from twelve o'clock; the first section starts at nine.
                    PieSeries {
                        id: sections
                        name: "pieSections"
                        startAngle: 270
                        endAngle: 630
                        size: Math.min(1, 2 * report.radius / chart.span)
                        holeSize: Math.min(1, 2 * report.holeRadius / chart.span)
                    }

                    PieSeries {
                        id: selection
                        name: "pieSelection"
                        startAngle: 270
                        endAngle: 630
                        size: Math.min(1, 2 * report.selectedRadius / chart.span)
                        holeSize: Math.min(1, 2 * report.holeRadius / chart.span)
                    }

                    Component.onCompleted: chart.fill()

                    Connections {
                        target: report
                        function onContentChanged() {
                            chart.fill()
                        }
                        function onTouchedIndexChanged() {
                            chart.restyle()
                        }
                    }

                    // Both series get one slice per subject: all of them below, and above
                    // them only the selected one shown, at its larger radius.
                    function fill() {
                        for (const series of [sections, selection]) {
                            series.clear()
                            for (const section of report.sections) {
                                const slice = series.append(section.label, section.value)
                                slice.labelPosition = PieSlice.LabelInsideHorizontal
                                slice.labelColor = "white"
                            }
                        }
                        chart.restyle()
                    }

                    function restyle() {
                        for (const series of [sections, selection]) {
                            for (let i = 0; i < series.count; ++i) {
                                const slice = series.at(i)
                                const selected = i === report.touchedIndex
                                const shown = series === sections || selected
                                slice.labelFont = Qt.font({ "bold": true, "pixelSize": selected ? 14 : 12 })
                                slice.labelVisible = shown
                                slice.color = shown ? page.subjectColor(i) : "transparent"
                                // A thin line in the backdrop's colour keeps the sections apart.
                                slice.borderColor = shown ? "white" : "transparent"
                                slice.borderWidth = shown ? 1 : 0
                            }
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onPositionChanged: mouse => report.pointAt(mouse.x - chart.centre.x, mouse.y - chart.centre.y)
                        onPressed: mouse => report.pointAt(mouse.x - chart.centre.x, mouse.y - chart.centre.y)
                        onReleased: report.releasePointer()
                        onCanceled: report.releasePointer()
                        onExited: report.releasePointer()
                    }

                    Rectangle {
                        objectName: "reportBadge"
                        visible: report.touchedIndex >= 0
                        x: chart.centre.x + report.badgeX - width / 2
                        y: chart.centre.y + report.badgeY - height / 2
                        width: badgeRow.implicitWidth + 12
                        height: badgeRow.implicitHeight + 8
                        radius: 6
                        color: "white"
                        border.width: 1
                        border.color: page.tint(page.subjectColor(report.touchedIndex), 0.5)

                        RowLayout {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 4

                            Rectangle {
                                implicitWidth: 8
                                implicitHeight: 8
                                radius: 4
                                color: page.subjectColor(report.touchedIndex)
                            }

                            Label {
                                text: report.badgeName
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                font.bold: true
                            }

                            Label {
                                text: report.badgeAverage
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                            }
                        }
                    }
                }

                Label {
                    anchors.centerIn: parent
                    visible: !report.hasPie
                    text: qsTr("No data to show")
                    color: "#757575"
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "#F5F5F5"
            radius: 20

            // Square lower corners: only the top ones are rounded.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 8

                RowLayout {
                    spacing: 8

                    Icon {
                        name: "analytics"
                        color: page.Material.primary
                    }

                    Label {
                        text: qsTr("Per Subject Performance")
                        font.pixelSize: 16
                        Accessible.role: Accessible.Heading
                    }
                }

                ListView {
                    id: subjectList
                    objectName: "subjectRows"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 8
                    model: report.rows
                    keyNavigationEnabled: true
                    ScrollBar.vertical: ListScrollBar {}

                    delegate: ItemDelegate {
                        id: row
                        required property int index
                        required property var modelData
                        readonly property bool selected: report.touchedIndex === index

                        width: ListView.view.width
                        objectName: "subjectRow" + index
                        Accessible.name: modelData.name
                        Accessible.selected: selected
                        onClicked: report.tapRow(index)
                        Keys.onReturnPressed: report.tapRow(index)
                        Keys.onEnterPressed: report.tapRow(index)

                        background: Rectangle {
                            radius: 10
                            color: row.selected ? page.tint(page.subjectColor(row.index), 0.1) : "white"
                            border.width: row.visualFocus ? 2 : 0
                            border.color: page.Material.primary

                            Behavior on color {
                                ColorAnimation {
                                    duration: 200
                                }
                            }
                        }

                        contentItem: RowLayout {
                            spacing: 12

                            Rectangle {
                                implicitWidth: 12
                                implicitHeight: 12
                                radius: 6
                                color: page.subjectColor(row.index)
                            }

                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                font.bold: true
                                elide: Text.ElideRight
                            }

                            ColumnLayout {
                                spacing: 4

                                Label {
                                    Layout.alignment: Qt.AlignRight
                                    text: qsTr("Avg: %1").arg(row.modelData.average)
                                    textFormat: Text.PlainText
                                    color: page.bandColor(row.modelData.band)
                                    font.bold: true
                                }

                                Rectangle {
                                    implicitWidth: 80
                                    implicitHeight: 6
                                    radius: 3
                                    color: "#E0E0E0"

                                    Rectangle {
                                        width: parent.width * row.modelData.fill
                                        height: parent.height
                                        radius: 3
                                        color: page.bandColor(row.modelData.band)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
