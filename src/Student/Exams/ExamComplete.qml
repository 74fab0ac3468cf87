pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.lottieqt
import Kestrune

// The outcome of the exam just handed in. "CONTINUE YOUR STUDY" (Enter) closes this
// screen, the exam and its set-up, back to the tutorial or episode.
Page {
    id: page
    property examResult result

    background: Rectangle {
        color: "#F7F7FB"
    }

    ExamCompleteState {
        id: outcome
        result: page.result
    }
    readonly property color verdict: outcome.verdictColor

    header: ToolBar {
        Material.background: "white"
        Material.foreground: "black"
        Material.elevation: 0

        Label {
            anchors.fill: parent
            leftPadding: 16
            text: qsTr("Exam Result")
            color: "black"
            font.pixelSize: 20
            font.bold: true
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
        }
    }

    Component.onCompleted: continueButton.forceActiveFocus()

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 16

            // The verdict banner.
            Rectangle {
                objectName: "resultHeader"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 16
                Layout.preferredHeight: bannerRow.implicitHeight + 32
                radius: 16
                color: Qt.rgba(page.verdict.r, page.verdict.g, page.verdict.b, 0.1)
                border.color: Qt.rgba(page.verdict.r, page.verdict.g, page.verdict.b, 0.3)
                border.width: 1

                RowLayout {
                    id: bannerRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 16

                    Rectangle {
                        Layout.preferredWidth: 56
                        Layout.preferredHeight: 56
                        radius: 28
                        color: "white"

                        Icon {
                            anchors.centerIn: parent
                            name: outcome.badgeIcon
                            color: page.verdict
                            size: 34
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        Label {
                            text: outcome.bannerTitle
                            color: "black"
                            font.pixelSize: 20
                            font.bold: true
                            Accessible.name: text
                        }
                        Label {
                            Layout.fillWidth: true
                            text: outcome.bannerText
                            color: "#424242"
                            font.pixelSize: 15
                            wrapMode: Text.Wrap
                            Accessible.name: text
                        }
                    }
                }
            }

            // The score card.
            Pane {
                objectName: "resultCard"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                padding: 20
                Material.background: "white"
                Material.elevation: 2

                ColumnLayout {
                    width: parent.width
                    spacing: 18

                    ScoreRing {
                        Layout.alignment: Qt.AlignHCenter
                        fraction: outcome.ringFraction
                        color: page.verdict
                        figure: outcome.percentText
                        label: outcome.ringLabel
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 0

                        Repeater {
                            model: [
                                { "label": qsTr("Total Questions"), "value": outcome.totalText, "color": "#2196F3" },
                                { "label": qsTr("Correct Answers"), "value": outcome.correctText, "color": "#4CAF50" },
                                { "label": qsTr("Wrong Answers"), "value": outcome.wrongText, "color": "#F44336" }
                            ]

                            ColumnLayout {
                                id: stat
                                required property var modelData
                                Layout.fillWidth: true
                                spacing: 6
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.label + ": " + modelData.value

                                Rectangle {
                                    Layout.alignment: Qt.AlignHCenter
                                    Layout.preferredWidth: 44
                                    Layout.preferredHeight: 44
                                    radius: 22
                                    color: Qt.rgba(Qt.color(stat.modelData.color).r, Qt.color(stat.modelData.color).g,
                                                   Qt.color(stat.modelData.color).b, 0.12)

                                    Icon {
                                        anchors.centerIn: parent
                                        name: outcome.statIcon(stat.modelData.label)
                                        color: stat.modelData.color
                                    }
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: stat.modelData.value
                                    textFormat: Text.PlainText
                                    color: "black"
                                    font.pixelSize: 18
                                    font.bold: true
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: stat.modelData.label
                                    color: "#757575"
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 180

                        LottieAnimation {
                            objectName: "resultAnimation"
                            anchors.centerIn: parent
                            width: implicitWidth
                            height: implicitHeight
                            scale: implicitHeight > 0 ? 180 / implicitHeight : 1
                            source: outcome.animationSource
                            loops: LottieAnimation.Infinite
                            autoPlay: true
                        }
                    }

                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: outcome.heading
                        color: "black"
                        font.pixelSize: 20
                        font.bold: true
                        Accessible.name: text
                    }

                    Label {
                        Layout.fillWidth: true
                        text: outcome.message
                        color: "#616161"
                        font.pixelSize: 15
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        Accessible.name: text
                    }
                }
            }

            Button {
                id: continueButton
                objectName: "continueStudy"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                Layout.preferredHeight: 56
                text: qsTr("CONTINUE YOUR STUDY")
                Accessible.name: text
                Keys.onReturnPressed: Navigator.pop(3)
                Keys.onEnterPressed: Navigator.pop(3)
                onClicked: Navigator.pop(3)

                background: Rectangle {
                    radius: 12
                    color: continueButton.down ? Qt.darker(StyleConfig.purple, 1.2) : StyleConfig.purple
                    border.color: StyleConfig.blueAccent
                    border.width: continueButton.visualFocus ? 2 : 0
                }

                contentItem: RowLayout {
                    spacing: 8
                    Item {
                        Layout.fillWidth: true
                    }
                    Icon {
                        name: "play_arrow"
                        color: "white"
                    }
                    Label {
                        text: continueButton.text
                        color: "white"
                        font.pixelSize: 17
                        font.bold: true
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
}
