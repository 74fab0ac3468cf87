pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The step before an exam: the exam's parameters from the tutorial (or episode) record,
// the exam type, and the start button. Enter starts; T opens the exam types.
Page {
    id: page
    // The tutorial or podcast episode record, as the opening screen holds it.
    property jsonRecord tutorial

    background: Rectangle {
        color: "white"
    }

    header: AppBar {
        title: qsTr("Your test is ready")
        capitalized: true
        back: true
    }

    StartYourExamState {
        id: setup
        tutorial: page.tutorial
    }

    Component.onCompleted: startButton.forceActiveFocus()
    // Back from a cancelled exam: the keys work again at once.
    StackView.onActivated: startButton.forceActiveFocus()
    Keys.onReturnPressed: setup.createExam()
    Keys.onEnterPressed: setup.createExam()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_T) {
            typeSheet.open()
            event.accepted = true
        }
    }

    PageScroller {
        id: scroller
        anchors.fill: parent

        // As tall as the page at least, so that the panel can take the room there is.
        ColumnLayout {
            width: parent.width
            height: Math.max(implicitHeight, scroller.availableHeight)
            spacing: 10

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 25
                Layout.preferredHeight: 75
                Layout.preferredWidth: 75
                source: "qrc:/assets/Images/icons8-approval-64.png"
                fillMode: Image.PreserveAspectFit
                smooth: true
            }

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Your test is ready!")
                color: "black"
                font.pixelSize: 26
                font.bold: true
            }

            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 15
                Layout.rightMargin: 15
                text: qsTr("Your customized test has been successfully generated.")
                color: "#9E9E9E"
                font.pixelSize: 20
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            // 500 high where the window has the room; in a shorter window it gives up its
            // empty middle first, so that the start button shows whole without scrolling.
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 15
                Layout.rightMargin: 15
                Layout.bottomMargin: 15
                Layout.fillHeight: true
                Layout.preferredHeight: panel.implicitHeight + 2 * panel.anchors.margins
                Layout.maximumHeight: Math.max(500, Layout.preferredHeight)
                radius: 16
                color: "#EEEEEE"

                ColumnLayout {
                    id: panel
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 16

                    Label {
                        objectName: "examSubject"
                        Layout.fillWidth: true
                        text: setup.subjectName
                        textFormat: Text.PlainText
                        color: "black"
                        font.pixelSize: 23
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: rows.implicitHeight + 24
                        radius: 12
                        color: "white"

                        ColumnLayout {
                            id: rows
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 6

                            ExamParameterRow {
                                iconName: "schedule"
                                label: qsTr("Time allowed")
                                value: setup.allowedTime
                            }
                            MenuSeparator {
                                Layout.fillWidth: true
                            }
                            ExamParameterRow {
                                iconName: "message"
                                label: qsTr("No: of Questions")
                                value: setup.questionCount
                            }
                            MenuSeparator {
                                Layout.fillWidth: true
                            }
                            ExamParameterRow {
                                iconName: "message"
                                label: qsTr("Total Marks")
                                value: setup.totalMarks
                            }
                            MenuSeparator {
                                Layout.fillWidth: true
                            }

                            // The exam type: a small bordered box that opens the sheet.
                            ItemDelegate {
                                id: typeBox
                                objectName: "examTypeBox"
                                Layout.fillWidth: true
                                padding: 8
                                Accessible.name: qsTr("Select Exam Type: %1").arg(setup.examTypeName(setup.examType))
                                Keys.onReturnPressed: typeSheet.open()
                                Keys.onEnterPressed: typeSheet.open()
                                onClicked: typeSheet.open()

                                background: Rectangle {
                                    radius: 8
                                    color: typeBox.down ? "#F5F5F5" : "white"
                                    border.color: typeBox.visualFocus ? StyleConfig.blueAccent : "#BDBDBD"
                                    border.width: typeBox.visualFocus ? 2 : 1
                                }

                                contentItem: RowLayout {
                                    spacing: 8

                                    Icon {
                                        name: "account_tree"
                                        color: "#757575"
                                        size: 20
                                    }

                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2

                                        Label {
                                            text: qsTr("Select Exam Type")
                                            color: "#757575"
                                            font.pixelSize: 14
                                        }

                                        Label {
                                            objectName: "examTypeValue"
                                            text: setup.examTypeName(setup.examType)
                                            color: "black"
                                            font.pixelSize: 16
                                            font.bold: true
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }

                    Button {
                        id: startButton
                        objectName: "startTest"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 55
                        text: qsTr("Start your Test")
                        Accessible.name: text.toUpperCase()
                        KeyNavigation.tab: typeBox
                        KeyNavigation.backtab: typeBox
                        Keys.onReturnPressed: setup.createExam()
                        Keys.onEnterPressed: setup.createExam()
                        onClicked: setup.createExam()

                        background: Rectangle {
                            radius: 10
                            color: startButton.down ? Qt.darker(StyleConfig.purple, 1.2) : StyleConfig.purple
                            border.color: StyleConfig.blueAccent
                            border.width: startButton.visualFocus ? 2 : 0
                        }

                        contentItem: RowLayout {
                            spacing: 8

                            Item {
                                Layout.fillWidth: true
                            }
                            Label {
                                text: startButton.text
                                color: "white"
                                font.pixelSize: 18
                                font.bold: true
                                font.capitalization: Font.AllUppercase
                            }
                            Icon {
                                name: "arrow_forward"
                                color: "white"
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
    }

    // The four exam types; a row sets the type and closes the sheet, anything else
    // closes it with the type unchanged.
    BottomSheet {
        id: typeSheet
        objectName: "examTypeSheet"
        height: 360
        color: StyleConfig.blueAccent
        padding: 0
        onOpened: typeList.forceActiveFocus()
        onClosed: startButton.forceActiveFocus()

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 20
                Layout.bottomMargin: 12
                text: qsTr("Select Exam Type")
                color: "white"
                font.pixelSize: 20
                font.bold: true
                font.capitalization: Font.AllUppercase
            }

            ListView {
                id: typeList
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: setup.examTypes
                keyNavigationEnabled: true
                currentIndex: setup.examTypeIndex
                Keys.onReturnPressed: page.chooseType(setup.examTypes[currentIndex])
                Keys.onEnterPressed: page.chooseType(setup.examTypes[currentIndex])

                delegate: ItemDelegate {
                    id: typeRow
                    required property string modelData
                    required property int index
                    width: ListView.view.width
                    height: 64
                    objectName: "examType_" + index
                    text: setup.examTypeName(modelData)
                    highlighted: ListView.isCurrentItem && typeList.activeFocus
                    Accessible.name: text
                    onClicked: page.chooseType(modelData)

                    contentItem: Label {
                        text: typeRow.text
                        color: "white"
                        font.pixelSize: 18
                        verticalAlignment: Text.AlignVCenter
                        leftPadding: 12
                    }

                    MenuSeparator {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        padding: 0
                        visible: typeRow.index < setup.examTypes.length - 1
                    }
                }
            }
        }
    }

    function chooseType(type) {
        setup.examType = type
        typeSheet.close()
    }
}
