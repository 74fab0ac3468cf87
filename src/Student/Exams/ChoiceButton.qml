import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One choice of a question: the letter of its position (A to E) in a small rounded square
// and the choice's text, on a white rounded card. A click anywhere on it, Space or Enter
// runs the tap action. The choice given earlier, seen again after "Previous", is marked
// as chosen.
AbstractButton {
    id: choice
    property string choiceText
    // 0 to 4: the position, which fixes the letter whatever is left out before it.
    property int choiceIndex
    property bool chosen: false
    readonly property string letter: "ABCDE".charAt(choiceIndex)

    implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    Accessible.role: Accessible.Button
    Accessible.name: letter + ". " + choiceText
    Accessible.checkable: true
    Accessible.checked: chosen
    Keys.onReturnPressed: choice.clicked()
    Keys.onEnterPressed: choice.clicked()

    background: Rectangle {
        radius: 12
        color: choice.down || choice.chosen ? "#F3E5F5" : choice.hovered ? "#FAFAFA" : "white"
        border.width: choice.visualFocus || choice.chosen ? 2 : 1
        border.color: choice.visualFocus ? StyleConfig.blueAccent : choice.chosen ? StyleConfig.purple : "#E0E0E0"
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 8
            color: "#F3E5F5"

            Label {
                anchors.centerIn: parent
                text: choice.letter
                color: StyleConfig.purple
                font.pixelSize: 16
                font.bold: true
            }
        }

        Label {
            Layout.fillWidth: true
            text: choice.choiceText
            textFormat: Text.PlainText
            color: "black"
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }

        Icon {
            visible: choice.chosen
            name: "check_circle"
            color: StyleConfig.purple
        }
    }
}
