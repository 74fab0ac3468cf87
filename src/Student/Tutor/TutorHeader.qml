import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The tutor's app bar: Lumeno, the stop-speaking button while an answer is read, and the
// microphone, which pulses while listening. Opened over another screen (an exam's result),
// it starts with a back arrow to it.
ToolBar {
    id: bar
    required property LiveTeacherAudioState tutor
    property bool back: false

    implicitHeight: 72
    Material.background: StyleConfig.appBar.background
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        spacing: 8

        AppBarButton {
            objectName: "backButton"
            visible: bar.back
            iconName: "arrow_back"
            tip: qsTr("Back")
            onClicked: Navigator.pop()
        }
        Image {
            source: "qrc:/assets/Images/teacher.png"
            Layout.preferredWidth: 60
            Layout.preferredHeight: 60
            sourceSize.width: 120
            sourceSize.height: 120
            Accessible.ignored: true
        }
        Label {
            text: qsTr("Lumeno - Live Teacher")
            color: "white"
            font.pixelSize: 22
            font.weight: Font.DemiBold
            font.letterSpacing: 0.5
            elide: Text.ElideRight
            Layout.fillWidth: true
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
        }
        AppBarButton {
            objectName: "stopSpeaking"
            visible: bar.tutor.speaking
            iconName: "stop"
            iconColor: "red"
            tip: qsTr("Stop speaking")
            ToolTip.text: qsTr("Stop speaking (Ctrl+.)")
            onClicked: bar.tutor.stopSpeaking()
        }
        ToolButton {
            id: mic
            objectName: "microphone"
            Accessible.name: bar.tutor.listening ? qsTr("Stop listening") : qsTr("Speak a question")
            Accessible.role: Accessible.Button
            focusPolicy: Qt.StrongFocus
            ToolTip.text: Accessible.name + " (Ctrl+M)"
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 500
            Keys.onReturnPressed: bar.tutor.listen()
            Keys.onEnterPressed: bar.tutor.listen()
            onClicked: bar.tutor.listen()
            scale: bar.tutor.listening ? pulse.value : 1.0
            Layout.rightMargin: 8

            QtObject {
                id: pulse
                property real value: 1.0
            }
            SequentialAnimation {
                running: bar.tutor.listening
                loops: Animation.Infinite
                NumberAnimation {
                    target: pulse
                    property: "value"
                    from: 1.0
                    to: 1.3
                    duration: 1000
                    easing.type: Easing.InQuad
                }
                NumberAnimation {
                    target: pulse
                    property: "value"
                    from: 1.3
                    to: 1.0
                    duration: 1000
                    easing.type: Easing.InQuad
                }
            }

            background: Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: bar.tutor.listening ? Qt.rgba(1, 1, 1, 0.2) : "transparent"
                border.width: mic.visualFocus ? 2 : (bar.tutor.listening ? 0 : 1)
                border.color: mic.visualFocus ? StyleConfig.amber : "white"
            }
            contentItem: Icon {
                name: bar.tutor.listening ? "mic" : "mic_none"
                color: bar.tutor.listening ? "red" : "white"
            }
        }
    }
}
