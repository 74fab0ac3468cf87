import QtQuick
import QtQuick.Controls
import Kestrune

// Shows each user notice (Notices.error / Notices.success) for a few seconds at the
// bottom of the window without blocking anything.
Item {
    id: host

    Connections {
        target: Notices
        function onShown(kind, text) {
            toast.text = text
            toast.isError = kind === Notices.Error
            toast.opacity = 1
            hideTimer.restart()
        }
    }

    Timer {
        id: hideTimer
        interval: 3000
        onTriggered: toast.opacity = 0
    }

    Rectangle {
        id: toast
        objectName: "toast"
        property alias text: label.text
        property bool isError: false

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 96
        width: Math.min(label.implicitWidth + 32, host.width - 48)
        height: label.implicitHeight + 20
        radius: 8
        color: isError ? "#C62828" : "#323232"
        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Label {
            id: label
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, host.width - 80)
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 14
            Accessible.role: Accessible.AlertMessage
            // A faded toast is gone for screen readers too.
            Accessible.ignored: !toast.visible
        }
    }
}
