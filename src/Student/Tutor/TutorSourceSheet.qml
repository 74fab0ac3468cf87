pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtMultimedia
import Kestrune

// Where the photo of a question comes from: the photo library, the camera (offered only
// while one is plugged in), or nothing ("Cancel", Esc or a click outside).
BottomSheet {
    id: sheet
    objectName: "imageSourceSheet"
    required property LiveTeacherAudioState tutor

    MediaDevices {
        id: devices
    }

    Column {
        width: parent.width
        topPadding: 8
        bottomPadding: 8

        Repeater {
            // source: what getImage() takes; -1 closes the sheet.
            model: [
                {
                    "label": qsTr("Photo Library"),
                    "icon": "photo_library",
                    "source": 0
                },
                {
                    "label": qsTr("Camera"),
                    "icon": "photo_camera",
                    "source": 1
                },
                {
                    "label": qsTr("Cancel"),
                    "icon": "close",
                    "source": -1
                }
            ]
            delegate: ItemDelegate {
                id: choice
                required property int index
                required property var modelData
                width: parent ? parent.width : 0
                // Without a camera its row is not there (the column leaves no gap).
                visible: modelData.source !== 1 || devices.videoInputs.length > 0
                text: modelData.label
                Accessible.name: modelData.label
                focus: index === 0
                Keys.onReturnPressed: choice.clicked()
                Keys.onEnterPressed: choice.clicked()
                onClicked: {
                    sheet.close();
                    if (choice.modelData.source >= 0)
                        sheet.tutor.getImage(choice.modelData.source);
                }
                background: Rectangle {
                    color: choice.down ? "#EEEEEE" : choice.activeFocus || choice.hovered ? "#F5F5F5" : "white"

                    FocusMark {
                        anchors.margins: 2
                        shown: choice.activeFocus
                    }
                }
                contentItem: Row {
                    spacing: 16
                    leftPadding: 8
                    Icon {
                        name: choice.modelData.icon
                        color: TeacherTheme.tutorBlue
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        text: choice.modelData.label
                        font.pixelSize: 16
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
