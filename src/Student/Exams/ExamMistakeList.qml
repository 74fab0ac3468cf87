pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The wrong answers of the exam just handed in, each with a button that takes it to the
// tutor as a prepared question.
Pane {
    id: list
    objectName: "mistakeList"
    required property var mistakes
    signal askTutor(int index)

    padding: 16
    Material.background: "white"
    Material.elevation: 1

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label {
            text: qsTr("Your wrong answers")
            color: "black"
            font.pixelSize: 17
            font.bold: true
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Repeater {
            model: list.mistakes

            delegate: RowLayout {
                id: mistake
                required property int index
                required property var modelData
                Layout.fillWidth: true
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        Layout.fillWidth: true
                        text: mistake.modelData.question
                        textFormat: Text.PlainText
                        color: "black"
                        font.pixelSize: 15
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("Your answer: %1").arg(mistake.modelData.chosen)
                        textFormat: Text.PlainText
                        color: "#C62828"
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("Right answer: %1").arg(mistake.modelData.right)
                        textFormat: Text.PlainText
                        color: "#2E7D32"
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }

                Button {
                    id: ask
                    objectName: "askTutor"
                    text: qsTr("Ask Lumeno why")
                    flat: true
                    Material.foreground: StyleConfig.purple
                    Accessible.name: text
                    Accessible.description: mistake.modelData.question
                    Keys.onReturnPressed: ask.clicked()
                    Keys.onEnterPressed: ask.clicked()
                    onClicked: list.askTutor(mistake.index)
                }
            }
        }
    }
}
