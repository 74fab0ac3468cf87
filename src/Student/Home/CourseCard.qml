import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The card of one subject: its initial in a square, then the title, the counts, a
// progress bar and the completion. Pressing it (click, Space or Enter) emits clicked().
AbstractButton {
    id: card
    property course course

    readonly property color topColor: "#6A1B9A"
    readonly property color bottomColor: "#AB47BC"

    padding: 16
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: row.implicitHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: course.title
    Accessible.description: course.subtitle + ", " + texts.completion
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    CourseCardState {
        id: texts
        course: card.course
    }

    background: Rectangle {
        radius: 12
        border.width: card.visualFocus ? 3 : 0
        border.color: StyleConfig.amber
        gradient: Gradient {
            GradientStop {
                position: 0
                color: card.topColor
            }
            GradientStop {
                position: 1
                color: card.bottomColor
            }
        }
    }

    // Under the pointer a light veil over the gradient.
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "white"
        opacity: card.down ? 0.16 : card.hovered ? 0.1 : 0
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: card.padding
        spacing: 16

        Rectangle {
            Layout.preferredWidth: 70
            Layout.preferredHeight: 70
            Layout.alignment: Qt.AlignTop
            color: StyleConfig.purple
            border.color: "white"
            border.width: 2

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: texts.initial
                color: "white"
                font.pixelSize: 50
                font.bold: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.course.title
                color: "white"
                font.pixelSize: 20
                font.bold: true
                font.capitalization: Font.AllUppercase
                elide: Text.ElideRight
            }

            Label {
                textFormat: Text.PlainText
                text: card.course.subtitle
                color: "white"
            }

            ProgressBar {
                id: bar
                Layout.fillWidth: true
                // The bar is full from 100 % on; the text below says how far beyond.
                value: card.course.progress / 100
                Accessible.name: texts.completion

                background: Rectangle {
                    implicitHeight: 6
                    radius: 3
                    color: "white"
                }

                contentItem: Item {
                    implicitHeight: 6

                    Rectangle {
                        width: bar.visualPosition * parent.width
                        height: parent.height
                        radius: 3
                        color: Qt.rgba(0, 0, 0, 0.45)
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                text: texts.completion
                color: "white"
            }
        }
    }
}
