pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The exam's current question: its number, its text and its choices, the one given
// earlier (after "Previous") shown as chosen.
ColumnLayout {
    id: questionCard
    required property TestState testState
    spacing: 14

    // After an answer the keys go on with the next question: its first choice takes the
    // focus, with the mark, so that the student sees where the keyboard is.
    function focusFirstChoice(): bool {
        const first = choices.itemAt(0)
        if (!visible || !first)
            return false
        first.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    Label {
        objectName: "questionBadge"
        text: qsTr("Question %1").arg(questionCard.testState.questionIndex + 1)
        color: "white"
        font.pixelSize: 13
        font.bold: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 4
        bottomPadding: 4
        background: Rectangle {
            radius: 12
            color: StyleConfig.purple
        }
    }

    Label {
        objectName: "questionText"
        Layout.fillWidth: true
        text: questionCard.testState.questionText
        textFormat: Text.PlainText
        color: "black"
        font.pixelSize: 17
        lineHeight: 1.4
        wrapMode: Text.Wrap
        Accessible.name: text
    }

    Repeater {
        id: choices
        objectName: "choices"
        model: questionCard.testState.choices

        ChoiceButton {
            required property var modelData
            Layout.fillWidth: true
            objectName: "choice" + modelData.letter
            choiceText: modelData.text
            choiceIndex: modelData.choice - 1
            chosen: questionCard.testState.chosen === modelData.choice
            onClicked: questionCard.testState.choose(questionCard.testState.questionIndex, modelData.choice)
        }
    }
}
