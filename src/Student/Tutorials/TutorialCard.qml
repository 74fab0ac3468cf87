import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One tutorial of the list. The current card is light purple with a purple border, the
// "NOW" badge, its play/pause buttons and its options button; a card whose video is saved
// offline has a green border and mark. A save under way shows as a bar along the bottom.
// A click anywhere else on the card, Enter, Space or an assistive tool's press plays the
// tutorial from its start; the buttons are reached with Tab.
FocusScope {
    id: card
    property var record: ({})
    property bool current: false
    property bool cached: false
    // The current card's video is ready in the player: its play/pause buttons act on it.
    property bool playerReady: false
    // That player is playing now: the buttons show pause.
    property bool playing: false
    // Fraction of a running save, -1 while its size is unknown; undefined when none runs.
    property var saveProgress: undefined

    readonly property bool controlsPlayer: current && playerReady
    readonly property bool showsPause: controlsPlayer && playing

    signal tapped
    signal optionsPressed
    signal playPausePressed

    readonly property string title: typeof record.title === "string" ? record.title : ""
    readonly property string subtitle: record.sub_title === undefined || record.sub_title === null ? "null" : String(record.sub_title)
    readonly property color purple: "#6A1B9A"

    implicitHeight: 84
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: (current ? (showsPause ? qsTr("Current tutorial, playing. ") : qsTr("Current tutorial, paused. ")) : "") + (cached ? qsTr("Saved offline.") : "")
    Keys.onReturnPressed: card.tapped()
    Keys.onEnterPressed: card.tapped()
    Keys.onSpacePressed: card.tapped()
    Accessible.onPressAction: card.tapped()

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 12
        color: cardArea.containsMouse ? (card.current ? "#EBD9EE" : "#FAF5FB") : card.current ? "#F3E5F5" : "white"
        border.width: card.activeFocus ? 3 : card.current ? 2 : card.cached ? 1 : 0
        border.color: card.activeFocus ? StyleConfig.amber : card.current ? card.purple : "#4CAF50"

        // The whole card answers a click, not only its picture and title; the options
        // button above it takes its own.
        MouseArea {
            id: cardArea
            objectName: "cardArea"
            hoverEnabled: true
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.tapped()
        }

        // A raised look: the current card sits higher.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: card.current ? 4 : 2
            anchors.leftMargin: 1
            anchors.rightMargin: -1
            anchors.bottomMargin: card.current ? -4 : -2
            radius: 12
            color: Qt.rgba(0, 0, 0, card.current ? 0.14 : 0.07)
        }

        RowLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            Rectangle {
                id: thumb
                Layout.preferredWidth: 80
                Layout.preferredHeight: 60
                radius: 8
                color: "#E0E0E0"
                border.width: card.current ? 2 : 0
                border.color: card.purple
                clip: true

                Image {
                    anchors.fill: parent
                    anchors.margins: thumb.border.width
                    source: RecordAddress.web(card.record.video_cover_image)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: 160
                    sourceSize.height: 120
                }

                // On the current card a play/pause button of the player; elsewhere a mark
                // of the card's own click, which plays the tutorial.
                AbstractButton {
                    objectName: "thumbnailPlayPause"
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    enabled: card.controlsPlayer
                    focusPolicy: Qt.NoFocus
                    Accessible.ignored: !card.controlsPlayer
                    Accessible.name: card.showsPause ? qsTr("Pause video") : qsTr("Play video")
                    onClicked: card.playPausePressed()

                    background: Rectangle {
                        radius: 14
                        color: card.current ? Qt.rgba(0.42, 0.11, 0.6, 0.7) : Qt.rgba(0, 0, 0, 0.5)
                    }
                    contentItem: Icon {
                        name: card.showsPause ? "pause" : "play_arrow"
                        size: 18
                        color: "white"
                    }
                }

                Rectangle {
                    visible: card.current
                    x: 4
                    y: 4
                    width: nowText.implicitWidth + 8
                    height: nowText.implicitHeight + 2
                    radius: 4
                    color: card.purple

                    Text {
                        id: nowText
                        anchors.centerIn: parent
                        text: qsTr("NOW")
                        color: "white"
                        font.pixelSize: 9
                        font.bold: true
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                Label {
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    font.family: "Lato"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: card.current ? card.purple : "#212121"
                    elide: Text.ElideRight
                }

                Label {
                    Layout.fillWidth: true
                    text: card.subtitle
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.capitalization: Font.AllUppercase
                    color: card.current ? "#BA68C8" : "#9E9E9E"
                    elide: Text.ElideRight
                }
            }

            AppBarButton {
                id: cardPlayPause
                objectName: "cardPlayPause"
                visible: card.controlsPlayer
                implicitWidth: 40
                implicitHeight: 40
                iconName: card.showsPause ? "pause_circle_filled" : "play_circle_filled"
                iconColor: card.purple
                iconSize: 20
                tip: card.showsPause ? qsTr("Pause video") : qsTr("Play video")
                activeFocusOnTab: true
                background: Rectangle {
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    radius: 16
                    color: "#F3E5F5"
                }
                onClicked: card.playPausePressed()
            }

            Icon {
                visible: card.cached
                name: "offline_pin"
                color: "#4CAF50"
            }

            AppBarButton {
                objectName: "videoOptions"
                // Only on the current card: a hidden button keeps no action of its own.
                visible: card.current
                enabled: card.current
                iconName: "more_vert"
                iconColor: card.purple
                tip: qsTr("Video options")
                activeFocusOnTab: true
                onClicked: card.optionsPressed()
            }
        }

        ProgressBar {
            objectName: "saveProgress"
            visible: card.saveProgress !== undefined
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            height: 4
            indeterminate: card.saveProgress !== undefined && card.saveProgress < 0
            value: card.saveProgress !== undefined && card.saveProgress >= 0 ? card.saveProgress : 0
            Accessible.name: qsTr("Saving offline")
        }
    }
}
