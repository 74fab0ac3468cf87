pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import QtQml.Models
import Kestrune

// The camera's preview with a shutter. A taken picture is shown for the student to send
// ("Use Photo") or take again ("Retake"); nothing is uploaded before "Use Photo". The
// camera runs only while the preview shows.
Popup {
    id: sheet
    objectName: "cameraSheet"
    required property LiveTeacherAudioState tutor
    // The picture taken and waiting for a decision; empty while previewing.
    property string photo: ""
    property bool sent: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 640, 640)
    height: Math.min(parent ? parent.height - 48 : 560, 560)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 16

    onAboutToShow: {
        used = true;
        photo = "";
        sent = false;
    }
    onOpened: {
        if (devices.videoInputs.length === 0)
            unavailable();
    }
    onClosed: {
        photo = "";
        if (!sent)
            tutor.cameraClosed();
    }

    function unavailable() {
        sent = true; // nothing to delete: nothing was taken
        close();
        tutor.cameraUnavailable();
    }
    function failed(message: string) {
        sent = true;
        close();
        tutor.cameraFailed(message);
    }
    function usePhoto() {
        sent = true;
        close();
        tutor.sendCameraPhoto();
    }

    MediaDevices {
        id: devices
    }

    // The camera's pipeline is made the first time the sheet opens, not with the screen:
    // most visits never use the camera, and Qt 6.4's GStreamer camera can hang when a
    // pipeline is torn down.
    property bool used: false
    readonly property var capture: session.object ? (session.object as CaptureSession).imageCapture : null

    Instantiator {
        id: session
        active: sheet.used
        delegate: CaptureSession {
            camera: Camera {
                active: sheet.visible && sheet.photo === ""
                onErrorOccurred: (error, errorString) => sheet.failed(errorString)
            }
            imageCapture: ImageCapture {
                onImageSaved: (requestId, path) => sheet.photo = path
                onErrorOccurred: (requestId, error, message) => sheet.failed(message)
            }
            videoOutput: preview
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            VideoOutput {
                id: preview
                anchors.fill: parent
                visible: sheet.photo === ""
            }
            Image {
                objectName: "takenPhoto"
                anchors.fill: parent
                visible: sheet.photo !== ""
                source: sheet.photo === "" ? "" : "file://" + sheet.photo
                fillMode: Image.PreserveAspectFit
                cache: false
                asynchronous: true
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("The photo taken")
                Accessible.ignored: !visible
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Button {
                objectName: "cameraCancel"
                text: qsTr("Cancel")
                flat: true
                Accessible.name: text
                onClicked: sheet.close()
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "shutter"
                visible: sheet.photo === ""
                enabled: sheet.capture !== null && sheet.capture.readyForCapture
                text: qsTr("Take Photo")
                Material.background: TeacherTheme.tutorBlue
                Material.foreground: "white"
                Accessible.name: text
                onClicked: {
                    const file = sheet.tutor.cameraPhotoFile();
                    if (file === "")
                        sheet.failed("no folder for the photo");
                    else
                        sheet.capture.captureToFile(file);
                }
            }
            Button {
                objectName: "retake"
                visible: sheet.photo !== ""
                text: qsTr("Retake")
                flat: true
                Accessible.name: text
                onClicked: sheet.photo = ""
            }
            Button {
                objectName: "usePhoto"
                visible: sheet.photo !== ""
                text: qsTr("Use Photo")
                Material.background: TeacherTheme.tutorBlue
                Material.foreground: "white"
                Accessible.name: text
                onClicked: sheet.usePhoto()
            }
        }
    }
}
