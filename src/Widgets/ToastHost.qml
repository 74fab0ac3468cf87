import QtQuick
import QtQuick.Controls
import Kestrune

// Shows each user notice (Notices.error / Notices.success) for a few seconds at the
// bottom of the window without blocking anything, and never over the field the student
// is typing in: then it stands above that field (or below it, without room above).
Item {
    id: host

    readonly property real usualBottom: height - 96

    // The y of a toast as tall as `toastHeight`.
    function placeFor(toastHeight: real): real {
        const usual = usualBottom - toastHeight
        const field = Window.activeFocusItem
        // A text field or box with the focus (one that has a text cursor).
        if (!field || !("cursorPosition" in field))
            return usual
        const top = field.mapToItem(host, 0, 0).y
        const bottom = top + field.height
        if (bottom + 8 < usual || top - 8 > usualBottom)
            return usual
        return top - 12 - toastHeight >= 8 ? top - 12 - toastHeight : bottom + 12
    }

    Connections {
        target: Notices
        function onShown(kind, text) {
            toast.text = text
            toast.isError = kind === Notices.Error
            toast.y = host.placeFor(toast.height)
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
        y: host.usualBottom - height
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
