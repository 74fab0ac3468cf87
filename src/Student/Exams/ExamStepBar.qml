import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The exam's foot: "Previous" from the second question on, and "Next" on a question
// answered before. Each keeps its own place, so neither moves when the other comes or goes.
Pane {
    id: stepBar
    required property TestState testState
    padding: 8
    Material.background: "white"
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Item {
            implicitWidth: previousButton.implicitWidth
            implicitHeight: previousButton.implicitHeight

            ExamStepButton {
                id: previousButton
                objectName: "previousQuestion"
                visible: stepBar.testState.questionIndex > 0
                text: qsTr("Previous")
                iconName: "arrow_back"
                onActivated: stepBar.testState.previous()
            }
        }

        Item {
            implicitWidth: nextButton.implicitWidth
            implicitHeight: nextButton.implicitHeight

            ExamStepButton {
                id: nextButton
                objectName: "nextQuestion"
                visible: stepBar.testState.canGoNext
                text: qsTr("Next")
                iconName: "arrow_forward"
                iconAfter: true
                onActivated: stepBar.testState.next()
            }
        }
    }
}
