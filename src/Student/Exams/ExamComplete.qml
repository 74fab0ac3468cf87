pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.lottieqt
import Kestrune

// The outcome of the exam just handed in. "CONTINUE YOUR STUDY" (Enter) closes this
// screen, the exam and its set-up, back to the tutorial or episode; it is the only way
// on. The back keys do nothing here: under this screen lies the exam handed in, whose
// answers would go to the school a second time.
Page {
    id: page
    property examResult result
    // The wrong answers, from the exam screen (ExamMistake records).
    property var mistakes: []

    background: Rectangle {
        color: "#F7F7FB"
    }

    ExamCompleteState {
        id: outcome
        result: page.result
        mistakes: page.mistakes
    }
    // Green when passed, amber when not.
    readonly property color verdict: outcome.passed ? "#4CAF50" : "#FFC107"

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

    readonly property bool takesBack: true

    Component.onCompleted: continueButton.forceActiveFocus()

    PageScroller {
        id: scroller
        anchors.fill: parent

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

            // The score card: the ring and the counts beside the animation and its words
            // in a window as wide as the app's default, so that the page fits in it; one
            // below the other in a narrow one, which scrolls.
            Pane {
                objectName: "resultCard"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                padding: 20
                Material.background: "white"
                Material.elevation: 2

                GridLayout {
                    width: parent.width
                    columns: width >= 640 ? 2 : 1
                    columnSpacing: 24
                    rowSpacing: 18

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        spacing: 18

                        ScoreRing {
                            objectName: "scoreRing"
                            Layout.alignment: Qt.AlignHCenter
                            fraction: outcome.ringFraction
                            color: page.verdict
                            figure: outcome.percentText
                            label: outcome.ringLabel
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8

                            ExamResultStat {
                                objectName: "statTotal"
                                label: qsTr("Total Questions")
                                value: outcome.totalText
                                iconName: outcome.statIcon("Total Questions")
                                color: "#2196F3"
                            }
                            ExamResultStat {
                                objectName: "statCorrect"
                                label: qsTr("Correct Answers")
                                value: outcome.correctText
                                iconName: outcome.statIcon("Correct Answers")
                                color: "#4CAF50"
                            }
                            ExamResultStat {
                                objectName: "statWrong"
                                label: qsTr("Wrong Answers")
                                value: outcome.wrongText
                                iconName: outcome.statIcon("Wrong Answers")
                                color: "#F44336"
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        spacing: 14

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
                Keys.onReturnPressed: outcome.continueStudy()
                Keys.onEnterPressed: outcome.continueStudy()
                onClicked: outcome.continueStudy()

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

            ExamMistakeList {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                visible: outcome.mistakes.length > 0
                mistakes: outcome.mistakes
                onAskTutor: index => outcome.askTutor(index)
            }
        }
    }
}
