import QtQuick
import QtQuick.Controls
import Kestrune

// Stands in for a screen that is not in this version of the app yet.
Page {
    id: page
    property string heading

    header: ToolBar {
        visible: page.heading !== ""
        background: Rectangle {
            color: StyleConfig.purple
        }

        Label {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: page.heading
            color: "white"
            font.pixelSize: 20
            font.bold: true
        }
    }

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: qsTr("Coming soon")
        font.pixelSize: 20
        color: Qt.rgba(0, 0, 0, 0.45)
    }
}
