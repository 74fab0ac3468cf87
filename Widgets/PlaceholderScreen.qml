import QtQuick
import QtQuick.Controls

// Stands in for a screen that is not in this version of the app yet.
Page {
    Label {
        anchors.centerIn: parent
        text: qsTr("Coming soon")
        font.pixelSize: 20
        color: Qt.rgba(0, 0, 0, 0.45)
    }
}
