import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The short notice of a player that went back to where the student left it: "Resuming at
// 03:12" with "Start over", which goes back to the start. Its button takes the keyboard
// with Tab; `done` tells the player to take the keys back.
Rectangle {
    id: notice
    required property PlaybackMemory memory
    property color accent: StyleConfig.amber

    signal done

    visible: memory && memory.noticeVisible
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: 6
    color: Qt.rgba(0, 0, 0, 0.75)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: memory ? memory.noticeText : ""
    onVisibleChanged: if (!visible && startOver.activeFocus)
        notice.done()

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 12

        Label {
            objectName: "resumeText"
            text: notice.memory ? notice.memory.noticeText : ""
            textFormat: Text.PlainText
            color: "white"
        }

        DialogButton {
            id: startOver
            objectName: "startOverButton"
            text: qsTr("Start over")
            textColor: notice.accent
            implicitHeight: 32
            activeFocusOnTab: true
            onClicked: {
                notice.memory.startOver()
                notice.done()
            }
        }
    }
}
