import QtQuick
import QtQuick.Controls

// A modal sheet rising from the bottom edge of the window. Esc, a click outside it or a
// downward swipe close it; it opens only from code, never by a pull from the edge.
Drawer {
    id: sheet
    property color color: "white"

    parent: Overlay.overlay
    width: parent ? parent.width : 0
    edge: Qt.BottomEdge
    modal: true
    // Set false to leave the screen undimmed behind the sheet.
    dim: true
    dragMargin: 0
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: sheet.color
    }
}
