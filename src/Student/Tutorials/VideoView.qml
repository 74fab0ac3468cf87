import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Kestrune

// One view of the subject's player, windowed or full screen: the picture at the video's
// aspect ratio, a spinner while preparing or buffering, the large play button and the
// control bar while the controls are shown. A click toggles the controls, a double
// click full screen. Keys: Space plays or pauses, F toggles full screen, Left and Right
// seek 10 s, Up and Down step the volume, M mutes, [ and ] step the speed down and up.
// Tab shows the controls and moves through them.
FocusScope {
    id: view
    required property SubjectState subject
    property bool fullScreen: false

    readonly property TutorialPlayer player: subject ? subject.player : null
    readonly property bool ready: player !== null && player.prepared
    readonly property alias output: output

    signal fullScreenPressed

    activeFocusOnTab: true
    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("Video player")
    // Read out with the name, and read by the end-to-end tests.
    Accessible.description: !ready ? qsTr("Loading") : player.playing ? qsTr("Playing") : qsTr("Paused")

    Keys.onSpacePressed: if (view.player)
        view.player.togglePlay()
    Keys.onLeftPressed: if (view.player)
        view.player.seekBy(-10000)
    Keys.onRightPressed: if (view.player)
        view.player.seekBy(10000)
    Keys.onUpPressed: view.subject.controls.stepVolume(0.1)
    Keys.onDownPressed: view.subject.controls.stepVolume(-0.1)
    // Not accepted: the focus moves on, into the controls shown now.
    Keys.onTabPressed: event => {
        view.subject.controls.show()
        event.accepted = false
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_M) {
            view.subject.controls.toggleMute()
            event.accepted = true
        } else if (event.key === Qt.Key_F) {
            view.fullScreenPressed()
            event.accepted = true
        } else if (event.key === Qt.Key_BracketLeft || event.text === "[") {
            view.subject.speed.slower()
            event.accepted = true
        } else if (event.key === Qt.Key_BracketRight || event.text === "]") {
            view.subject.speed.faster()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        border.width: view.activeFocus && !view.fullScreen ? 2 : 0
        border.color: StyleConfig.amber
    }

    VideoOutput {
        id: output
        objectName: "videoSurface"
        anchors.centerIn: parent
        readonly property real ratio: view.player ? view.player.aspectRatio : 1
        width: Math.min(parent.width, parent.height * ratio)
        height: width / ratio
        visible: view.ready
        fillMode: VideoOutput.PreserveAspectFit
    }

    MouseArea {
        anchors.fill: parent
        enabled: view.ready
        onClicked: {
            view.forceActiveFocus()
            view.subject.controls.tapPicture()
        }
        onDoubleClicked: view.fullScreenPressed()
    }

    BusyIndicator {
        objectName: "videoSpinner"
        anchors.centerIn: parent
        running: visible
        visible: !view.ready || view.player.buffering
        Material.accent: "white"
    }

    RoundButton {
        objectName: "bigPlay"
        anchors.centerIn: parent
        visible: view.ready && !view.player.playing && view.subject.controls.controlsVisible
        width: 96
        height: 96
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTr("Play")
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.7)
        }
        contentItem: Icon {
            name: "play_arrow"
            size: 64
            color: "white"
        }
        // The picture keeps the keys after its button is clicked (Space, F, arrows).
        onClicked: {
            view.forceActiveFocus()
            view.player.play()
        }
    }

    ResumeNotice {
        objectName: "resumeNotice"
        anchors.top: parent.top
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        memory: view.subject ? view.subject.resume : null
        onDone: view.forceActiveFocus()
    }

    ControlBar {
        id: controlBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: view.ready && (view.subject.controls.controlsVisible || controlBar.activeFocus)
        subject: view.subject
        fullScreen: view.fullScreen
        onFullScreenPressed: view.fullScreenPressed()
    }
}
