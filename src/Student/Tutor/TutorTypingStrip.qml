import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// "Lumeno is typing..." while a question waits for its answer. The spinner and the text
// exist only while waiting: a hidden spinner that keeps its animation would redraw the
// window for nothing, and a hidden text would still be read out by screen readers.
Rectangle {
    id: strip
    objectName: "typingStrip"
    required property LiveTeacherAudioState tutor

    Layout.fillWidth: true
    Layout.preferredHeight: tutor.waiting ? 40 : 0
    visible: Layout.preferredHeight > 0
    color: "white"
    clip: true
    Behavior on Layout.preferredHeight {
        NumberAnimation {
            duration: 300
        }
    }

    Loader {
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        active: strip.tutor.waiting
        sourceComponent: Row {
            spacing: 8
            BusyIndicator {
                width: 20
                height: 20
                padding: 0
                Material.accent: TeacherTheme.tutorBlue
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true
            }
            Label {
                objectName: "typingText"
                text: qsTr("Lumeno is typing...")
                font.italic: true
                color: TeacherTheme.secondaryText
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
