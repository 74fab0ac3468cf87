import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The player's control bar: the seek bar, then play/pause, the time, the speed, the volume
// with its mute button and slider, and the full-screen button (exit on the full-screen page).
// Its buttons are no taller than their icons need, so that the bar keeps to the foot of
// the picture in the windowed view. Its buttons and the volume slider are Tab stops; the
// bar stays shown while one of them holds the focus.
FocusScope {
    id: bar
    required property SubjectState subject
    property bool fullScreen: false

    readonly property TutorialPlayer player: subject ? subject.player : null
    readonly property VideoControls controls: subject ? subject.controls : null
    readonly property real margin: fullScreen ? 20 : 16
    readonly property real verticalMargin: fullScreen ? 16 : 6

    signal fullScreenPressed

    implicitHeight: column.implicitHeight + 2 * verticalMargin

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 0.5
                color: Qt.rgba(0, 0, 0, 0.4)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(0, 0, 0, 0.8)
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: bar.margin
        anchors.rightMargin: bar.margin
        anchors.topMargin: bar.verticalMargin
        anchors.bottomMargin: bar.verticalMargin
        spacing: bar.fullScreen ? 12 : 8

        // Played part red, buffered part translucent white, the rest faint; a press or
        // a drag seeks.
        Item {
            id: seekBar
            objectName: "seekBar"
            Layout.fillWidth: true
            Layout.leftMargin: -bar.margin
            Layout.rightMargin: -bar.margin
            implicitHeight: 12
            readonly property real played: bar.player && bar.player.duration > 0 ? bar.player.position / bar.player.duration : 0
            Accessible.role: Accessible.Slider
            Accessible.name: qsTr("Seek")

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 4
                color: Qt.rgba(1, 1, 1, 0.2)
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width * Math.max(seekBar.played, bar.player ? bar.player.bufferProgress : 0)
                height: 4
                color: Qt.rgba(1, 1, 1, 0.5)
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width * seekBar.played
                height: 4
                color: "red"
            }
            MouseArea {
                anchors.fill: parent
                function seekTo(x: real) {
                    if (bar.player && bar.player.duration > 0)
                        bar.player.seek(Math.max(0, Math.min(1, x / width)) * bar.player.duration)
                }
                onPressed: mouse => seekTo(mouse.x)
                onPositionChanged: mouse => {
                    if (pressed)
                        seekTo(mouse.x)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            AppBarButton {
                objectName: "playPause"
                iconName: bar.player && bar.player.playing ? "pause" : "play_arrow"
                tip: bar.player && bar.player.playing ? qsTr("Pause") : qsTr("Play")
                focusPolicy: Qt.TabFocus
                iconSize: bar.fullScreen ? 32 : 28
                implicitWidth: iconSize + 8
                implicitHeight: iconSize + 8
                onClicked: if (bar.player)
                    bar.player.togglePlay()
                FocusRing {
                    control: parent
                }
            }

            Item {
                Layout.preferredWidth: bar.fullScreen ? 16 : 8
            }

            Text {
                objectName: "timeText"
                text: bar.controls ? bar.controls.formatDuration(bar.player ? bar.player.position : 0) + " / " + bar.controls.formatDuration(bar.player ? bar.player.duration : 0) : ""
                color: "white"
                font.pixelSize: bar.fullScreen ? 14 : 12
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Item {
                Layout.fillWidth: true
            }

            SpeedButton {
                objectName: "speedButton"
                speed: bar.subject ? bar.subject.speed : null
                focusPolicy: Qt.TabFocus
                textSize: bar.fullScreen ? 14 : 12
                implicitHeight: (bar.fullScreen ? 28 : 24) + 8
                FocusRing {
                    control: parent
                }
            }

            AppBarButton {
                objectName: "muteButton"
                iconName: bar.controls ? bar.controls.volumeIcon : "volume_up"
                tip: !bar.controls || bar.controls.volume > 0 ? qsTr("Mute") : qsTr("Unmute")
                focusPolicy: Qt.TabFocus
                iconSize: bar.fullScreen ? 28 : 24
                implicitWidth: iconSize + 8
                implicitHeight: iconSize + 8
                onClicked: if (bar.controls)
                    bar.controls.toggleMute()
                FocusRing {
                    control: parent
                }
            }

            Slider {
                id: volumeSlider
                objectName: "volumeSlider"
                Layout.preferredWidth: bar.fullScreen ? 100 : 60
                implicitHeight: 24
                from: 0
                to: 1
                value: bar.controls ? bar.controls.volume : 1
                stepSize: 0.1
                focusPolicy: Qt.TabFocus
                Accessible.name: qsTr("Volume")
                onMoved: if (bar.controls)
                    bar.controls.volume = value
                readonly property real thumbRadius: bar.fullScreen ? 8 : 6
                background: Rectangle {
                    x: volumeSlider.leftPadding
                    y: volumeSlider.topPadding + volumeSlider.availableHeight / 2 - height / 2
                    width: volumeSlider.availableWidth
                    height: bar.fullScreen ? 3 : 2
                    color: Qt.rgba(1, 1, 1, 0.3)
                    Rectangle {
                        width: volumeSlider.visualPosition * parent.width
                        height: parent.height
                        color: "white"
                    }
                }
                handle: Rectangle {
                    x: volumeSlider.leftPadding + volumeSlider.visualPosition * (volumeSlider.availableWidth - width)
                    y: volumeSlider.topPadding + volumeSlider.availableHeight / 2 - height / 2
                    width: 2 * volumeSlider.thumbRadius
                    height: width
                    radius: volumeSlider.thumbRadius
                    color: "white"
                    border.width: volumeSlider.visualFocus ? 2 : 0
                    border.color: StyleConfig.amber
                }
            }

            Item {
                Layout.preferredWidth: bar.fullScreen ? 16 : 8
            }

            AppBarButton {
                objectName: "fullScreenButton"
                iconName: bar.fullScreen || (bar.subject && bar.subject.isFullScreen) ? "fullscreen_exit" : "fullscreen"
                tip: bar.fullScreen ? qsTr("Exit full screen") : qsTr("Full screen")
                focusPolicy: Qt.TabFocus
                iconSize: bar.fullScreen ? 28 : 24
                implicitWidth: iconSize + 8
                implicitHeight: iconSize + 8
                onClicked: bar.fullScreenPressed()
                FocusRing {
                    control: parent
                }
            }
        }
    }
}
