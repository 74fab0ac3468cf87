import QtQuick
import QtQuick.Controls.Material

// The question field's text cursor. It blinks for a while after each move, then stays lit:
// a cursor that blinks forever redraws the window twice a second for as long as the tab
// is open, and a tab where nothing happens should cost nothing (desktops stop the blink
// after about ten seconds for the same reason).
Rectangle {
    id: cursor
    required property TextEdit editor
    // How long it blinks after the last move.
    readonly property int blinkFor: 10000

    color: editor.Material.accentColor
    width: 2
    visible: editor.activeFocus && !editor.readOnly && editor.selectionStart === editor.selectionEnd

    Connections {
        target: cursor.editor
        function onCursorPositionChanged() {
            rest.restart();
            blink.restart();
        }
    }

    Timer {
        id: rest
        interval: cursor.blinkFor
        running: cursor.visible
        onRunningChanged: running ? blink.restart() : blink.stop()
    }

    Timer {
        id: blink
        interval: 500
        repeat: true
        onTriggered: cursor.opacity = cursor.opacity ? 0 : 1
        onRunningChanged: cursor.opacity = 1
    }
}
