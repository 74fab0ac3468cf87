import QtQuick
import QtQuick.Controls
import Kestrune

// The full-screen page of the subject's player: the same player and controls, drawn on
// black over the whole window. Its back arrow, its exit button and Esc close it.
Page {
    id: page
    required property SubjectState subject

    background: Rectangle {
        color: "black"
    }

    function leave() {
        Navigator.pop()
    }

    Component.onCompleted: {
        if (subject)
            subject.videoSurface = view.output
        view.forceActiveFocus()
    }
    // Both ways out (and the navigator's own pop) end here.
    StackView.onRemoved: if (subject)
        subject.leaveFullScreen()
    Component.onDestruction: if (subject)
        subject.leaveFullScreen()

    VideoView {
        id: view
        anchors.fill: parent
        subject: page.subject
        fullScreen: true
        focus: true
        Keys.onEscapePressed: page.leave()
        onFullScreenPressed: page.leave()
    }

    AppBarButton {
        objectName: "fullScreenBack"
        x: 16
        y: 16
        visible: page.subject && page.subject.controls.controlsVisible
        iconName: "arrow_back"
        tip: qsTr("Back")
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 4
            color: Qt.rgba(0, 0, 0, 0.5)
        }
        onClicked: page.leave()
    }
}
