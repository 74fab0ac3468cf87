import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kestrune

// What the tab shows until the greeting arrives.
Column {
    id: empty
    objectName: "emptyState"
    required property LiveTeacherAudioState tutor

    spacing: 12

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "school"
        size: 80
        color: Qt.rgba(0.102, 0.451, 0.91, 0.5)
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Welcome to Live Teacher")
        color: TeacherTheme.tutorBlue
        font.pixelSize: 22
        font.bold: true
    }
    Label {
        width: parent.width
        text: qsTr("Ask any question to Lumeno, your digital teacher assistant")
        color: "grey"
        font.pixelSize: 16
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Button {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Start Speaking")
        Material.background: TeacherTheme.tutorBlue
        Material.foreground: "white"
        font.pixelSize: 16
        font.capitalization: Font.MixedCase
        Accessible.name: text
        Keys.onReturnPressed: empty.tutor.listen()
        Keys.onEnterPressed: empty.tutor.listen()
        onClicked: empty.tutor.listen()
    }
}
