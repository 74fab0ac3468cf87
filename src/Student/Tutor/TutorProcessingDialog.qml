import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kestrune

// Shown for the upload; it cannot be dismissed: the upload's time-outs end it. Its
// spinner exists only while it shows.
Popup {
    id: processing
    objectName: "processingDialog"
    required property LiveTeacherAudioState tutor

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: tutor.processingImage
    padding: 24

    Row {
        spacing: 16
        Loader {
            active: processing.visible
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: BusyIndicator {
                Material.accent: TeacherTheme.tutorBlue
                Accessible.ignored: true
            }
        }
        Label {
            text: qsTr("Processing image...")
            font.pixelSize: 16
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: !processing.visible
        }
    }
}
