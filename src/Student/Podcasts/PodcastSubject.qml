pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One podcast subject: the player panel for the selected episode above the playlist.
// Keys: Space plays or pauses, Left and Right skip 10 s, [ and ] step the speed down and
// up, Up and Down move in the playlist and Enter plays the row there. The player's buttons,
// its slider and the rows are Tab stops, each with a visible focus.
Page {
    id: page
    required property course course

    readonly property color purple: "#9C27B0"

    background: Rectangle {
        color: "#F5F5F5"
    }

    header: AppBar {
        title: page.course.title
        capitalized: true
        back: true

        AppBarButton {
            objectName: "feedbackButton"
            iconName: "feedback"
            tip: qsTr("Feedback")
            onClicked: podcast.submitYourFeedback()
        }

        AppBarButton {
            objectName: "volumeButton"
            iconName: "volume_up"
            tip: qsTr("Volume Control")
            onClicked: volumeDialog.open()
        }
    }

    PodcastSubjectState {
        id: podcast
        objectName: "podcastState"
        course: page.course
        audioPlayers: AudioPlayerFactory
    }

    Component.onCompleted: podcast.start()
    // The keys work from the start and again when the student comes back to this screen.
    StackView.onActivated: playlist.forceActiveFocus()

    Keys.onSpacePressed: podcast.togglePlay()
    Keys.onLeftPressed: podcast.skipBack()
    Keys.onRightPressed: podcast.skipForward()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_BracketLeft || event.text === "[") {
            podcast.speed.slower()
            event.accepted = true
        } else if (event.key === Qt.Key_BracketRight || event.text === "]") {
            podcast.speed.faster()
            event.accepted = true
        }
    }

    component RoundedImage: Rectangle {
        property alias source: picture.source
        radius: 8
        color: "#E0E0E0"
        clip: true

        Image {
            id: picture
            anchors.fill: parent
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            // Decoded at the size shown: a cover photo from the server may be huge.
            sourceSize.width: Math.round(width * Screen.devicePixelRatio)
            sourceSize.height: Math.round(height * Screen.devicePixelRatio)
            Accessible.ignored: true
        }
    }

    CubeGridSpinner {
        anchors.centerIn: parent
        visible: podcast.episodes.pending
    }

    Label {
        objectName: "episodesError"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: podcast.episodes.status === Fetch.Failed
        text: qsTr("Error: %1").arg(podcast.episodes.error)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        anchors.fill: parent
        visible: podcast.episodes.status === Fetch.Finished
        spacing: 0

        Rectangle {
            id: panelBox
            objectName: "playerPanel"
            Layout.fillWidth: true
            implicitHeight: panel.implicitHeight + 32
            visible: podcast.showsPlayer
            color: "white"

            readonly property var episode: podcast.selectedEpisode || ({})

            ColumnLayout {
                id: panel
                anchors.fill: parent
                anchors.margins: 16
                spacing: 8

                RowLayout {
                    spacing: 12

                    RoundedImage {
                        Layout.preferredWidth: 60
                        Layout.preferredHeight: 60
                        source: RecordAddress.web(panelBox.episode.video_cover_image)
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            objectName: "panelTitle"
                            Layout.fillWidth: true
                            text: String(panelBox.episode.title)
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            font.bold: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }

                        Label {
                            Layout.fillWidth: true
                            text: podcast.textOf(panelBox.episode, "sub_title")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: "#616161"
                            elide: Text.ElideRight
                        }
                    }
                }

                ResumeNotice {
                    objectName: "resumeNotice"
                    Layout.alignment: Qt.AlignHCenter
                    memory: podcast.resume
                    accent: "#E1BEE7"
                    onDone: playlist.forceActiveFocus()
                }

                Slider {
                    id: progress
                    objectName: "progressSlider"
                    Layout.fillWidth: true
                    from: 0
                    to: podcast.duration
                    value: podcast.sliderPosition
                    // A keyboard step is 10 s, as the skip buttons.
                    stepSize: 10000
                    focusPolicy: Qt.TabFocus
                    Accessible.name: qsTr("Position")
                    onPressedChanged: podcast.setDragging(pressed)
                    onMoved: podcast.dragTo(value)

                    background: Rectangle {
                        x: progress.leftPadding
                        y: progress.topPadding + progress.availableHeight / 2 - height / 2
                        width: progress.availableWidth
                        height: 4
                        radius: 2
                        color: "#E1BEE7"

                        Rectangle {
                            width: progress.visualPosition * parent.width
                            height: parent.height
                            radius: 2
                            color: page.purple
                        }
                    }

                    handle: Rectangle {
                        x: progress.leftPadding + progress.visualPosition * (progress.availableWidth - width)
                        y: progress.topPadding + progress.availableHeight / 2 - height / 2
                        implicitWidth: 16
                        implicitHeight: 16
                        radius: 8
                        color: page.purple
                        border.width: progress.visualFocus ? 2 : 0
                        border.color: StyleConfig.amber
                    }
                }

                RowLayout {
                    Label {
                        objectName: "positionText"
                        text: podcast.positionText
                        font.pixelSize: 12
                        color: "#9E9E9E"
                    }

                    Item {
                        Layout.fillWidth: true
                    }

                    Label {
                        objectName: "durationText"
                        text: podcast.durationText
                        font.pixelSize: 12
                        color: "#9E9E9E"
                    }
                }

                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 24

                    AppBarButton {
                        objectName: "skipBackButton"
                        iconName: "replay_10"
                        iconColor: page.purple
                        tip: qsTr("Back 10 seconds")
                        focusPolicy: Qt.TabFocus
                        onClicked: podcast.skipBack()
                        FocusRing {
                            control: parent
                        }
                    }

                    RoundButton {
                        id: playPause
                        objectName: "playPauseButton"
                        implicitWidth: 56
                        implicitHeight: 56
                        focusPolicy: Qt.TabFocus
                        Accessible.name: podcast.isPlaying ? qsTr("Pause") : qsTr("Play")
                        onClicked: podcast.togglePlay()

                        background: Rectangle {
                            radius: 28
                            color: page.purple
                            border.width: playPause.visualFocus ? 3 : 0
                            border.color: StyleConfig.amber
                        }

                        contentItem: Icon {
                            name: podcast.isPlaying ? "pause" : "play_arrow"
                            size: 32
                            color: "white"
                        }
                    }

                    AppBarButton {
                        objectName: "skipForwardButton"
                        iconName: "forward_10"
                        iconColor: page.purple
                        tip: qsTr("Forward 10 seconds")
                        focusPolicy: Qt.TabFocus
                        onClicked: podcast.skipForward()
                        FocusRing {
                            control: parent
                        }
                    }

                    SpeedButton {
                        objectName: "speedButton"
                        speed: podcast.speed
                        textColor: page.purple
                        focusPolicy: Qt.TabFocus
                        FocusRing {
                            control: parent
                        }
                    }
                }

                DialogButton {
                    objectName: "startExamButton"
                    Layout.fillWidth: true
                    text: qsTr("Start your Exam")
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: 16
                    font.bold: true
                    fill: page.purple
                    textColor: "white"
                    onClicked: podcast.startExam()
                }
            }
        }

        ListView {
            id: playlist
            objectName: "playlist"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 8
            topMargin: 8
            bottomMargin: 8
            focus: true
            keyNavigationEnabled: true
            model: podcast.episodes.status === Fetch.Finished ? podcast.episodes.value : []
            currentIndex: podcast.selectedIndex
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Episodes")
            Keys.onReturnPressed: podcast.selectPodcast(currentIndex)
            Keys.onEnterPressed: podcast.selectPodcast(currentIndex)

            ScrollBar.vertical: ListScrollBar {}

            delegate: ItemDelegate {
                id: row
                objectName: "episodeRow"
                required property int index
                required property var modelData
                readonly property bool selected: index === podcast.selectedIndex
                readonly property bool stored: podcast.storedUrls.indexOf(String(modelData.audio_url)) >= 0

                x: 12
                width: ListView.view.width - 24
                padding: 8
                focusPolicy: Qt.TabFocus
                // A row reached by Tab is where Up, Down and Enter go on from.
                onActiveFocusChanged: if (activeFocus)
                    playlist.currentIndex = index
                Accessible.role: Accessible.ListItem
                Accessible.name: String(modelData.title)
                Accessible.description: podcast.textOf(modelData, "sub_title")
                Accessible.selected: selected
                onClicked: podcast.selectPodcast(index)
                // The row holding the keyboard focus leaves Space to the player.
                Keys.onSpacePressed: podcast.togglePlay()
                Keys.onReleased: event => event.accepted = event.key === Qt.Key_Space

                background: Rectangle {
                    radius: 8
                    color: row.selected ? Qt.rgba(0xF3 / 255, 0xE5 / 255, 0xF5 / 255, 0.3) : "white"
                    border.width: row.visualFocus ? 2 : row.selected ? 1.5 : (row.ListView.isCurrentItem && playlist.activeFocus ? 1 : 0)
                    border.color: row.visualFocus ? StyleConfig.amber : row.selected ? "#BA68C8" : "#9E9E9E"

                    Rectangle {
                        z: -1
                        anchors.fill: parent
                        anchors.topMargin: row.selected ? 4 : 1
                        anchors.leftMargin: 1
                        anchors.rightMargin: -1
                        anchors.bottomMargin: row.selected ? -4 : -1
                        radius: 8
                        color: Qt.rgba(0, 0, 0, 0.08)
                    }
                }

                contentItem: RowLayout {
                    spacing: 12

                    Item {
                        Layout.preferredWidth: 56
                        Layout.preferredHeight: 56

                        Rectangle {
                            anchors.fill: parent
                            anchors.topMargin: 3
                            anchors.bottomMargin: -3
                            radius: 8
                            visible: row.selected
                            color: Qt.rgba(0, 0, 0, 0.2)
                        }

                        RoundedImage {
                            anchors.fill: parent
                            source: RecordAddress.web(row.modelData.video_cover_image)
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            Layout.fillWidth: true
                            text: String(row.modelData.title)
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.bold: row.selected
                            color: "black"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }

                        Label {
                            Layout.fillWidth: true
                            text: podcast.textOf(row.modelData, "sub_title")
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.capitalization: Font.AllUppercase
                            color: row.selected ? "#7B1FA2" : "#616161"
                            elide: Text.ElideRight
                        }
                    }

                    Icon {
                        objectName: "storedMark"
                        visible: row.stored
                        name: "offline_pin"
                        color: "#7B1FA2"
                        size: 20
                        Accessible.ignored: false
                        Accessible.name: qsTr("Available offline")
                    }
                }
            }
        }
    }

    Dialog {
        id: volumeDialog
        objectName: "volumeDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: qsTr("Volume Control")
        standardButtons: Dialog.Close
        onOpened: volumeSlider.forceActiveFocus()

        ColumnLayout {
            spacing: 16

            RowLayout {
                Icon {
                    name: "volume_down"
                }

                Slider {
                    id: volumeSlider
                    objectName: "volumeSlider"
                    Layout.preferredWidth: 220
                    from: 0
                    to: 1
                    stepSize: 0.1
                    snapMode: Slider.SnapAlways
                    value: podcast.volume
                    Accessible.name: qsTr("Volume")
                    onMoved: podcast.setVolume(value)
                }

                Icon {
                    name: "volume_up"
                }
            }

            DialogButton {
                objectName: "maximumVolumeButton"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Maximum Volume")
                fill: page.purple
                textColor: "white"
                onClicked: podcast.maximumVolume()
            }
        }
    }
}
