import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The words heard so far while listening.
Rectangle {
    id: card
    objectName: "liveTranscription"
    required property LiveTeacherAudioState tutor

    Layout.fillWidth: true
    Layout.margins: 8
    visible: tutor.listening && tutor.recognisedText !== ""
    implicitHeight: transcript.implicitHeight + 24
    radius: 12
    color: "white"
    border.color: "#E0E0E0"

    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Icon {
            name: "mic"
            size: 18
            color: TeacherTheme.tutorBlue
        }
        Label {
            id: transcript
            width: Math.min(implicitWidth, card.width - 64)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !card.visible
            text: card.tutor.recognisedText
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.italic: true
            wrapMode: Text.Wrap
        }
    }
}
