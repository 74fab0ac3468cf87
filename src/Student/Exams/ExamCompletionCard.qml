import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// Shown once every question is answered: the hand-in button.
ColumnLayout {
    id: completionCard
    required property TestState testState
    spacing: 14

    function focusSubmit() {
        submit.forceActiveFocus(Qt.TabFocusReason)
    }

    AnimatedImage {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredHeight: 180
        Layout.preferredWidth: 180
        source: "qrc:/assets/Images/exam_complete.gif"
        fillMode: Image.PreserveAspectFit
        playing: completionCard.testState.completed
    }

    Label {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Exam Completed")
        color: "black"
        font.pixelSize: 24
        font.bold: true
    }

    Label {
        Layout.fillWidth: true
        text: qsTr("You've answered all questions. Click below to submit and see your results.")
        color: "#616161"
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    StyledButton {
        id: submit
        objectName: "submitForResults"
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        text: qsTr("SUBMIT FOR RESULTS")
        buttonStyle: ({
                "background": StyleConfig.purple,
                "outline": StyleConfig.purple,
                "outlineWidth": 0,
                "radius": 12,
                "elevation": 2
            })
        Keys.onReturnPressed: completionCard.testState.submitForResults()
        Keys.onEnterPressed: completionCard.testState.submitForResults()
        onClicked: completionCard.testState.submitForResults()
    }
}
