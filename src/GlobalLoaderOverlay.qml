import QtQuick
import QtQuick.Controls
import Kestrune

// The root loader overlay: a black layer at 50 % with a spinner over the whole app,
// shown and hidden at once. While shown it takes every click, wheel turn and key,
// so the screen under it cannot be operated.
FocusScope {
    id: overlay
    visible: LoaderOverlay.shown
    focus: visible

    property Item focusBefore: null

    onVisibleChanged: {
        if (visible) {
            focusBefore = Window.activeFocusItem
            blocker.forceActiveFocus()
        } else if (focusBefore) {
            focusBefore.forceActiveFocus()
            focusBefore = null
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    MouseArea {
        id: blocker
        objectName: "loaderOverlayBlocker"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
        Keys.onPressed: event => event.accepted = true
        Keys.onShortcutOverride: event => event.accepted = true
    }

    // Made the first time the overlay shows, so that start-up does not pay for it.
    Loader {
        anchors.centerIn: parent
        active: overlay.visible || item !== null
        // Spins only while the overlay is up: an item's visible reads false under a hidden parent.
        sourceComponent: BusyIndicator {
            running: visible
            Accessible.name: qsTr("Loading")
            // Kept once made; while the overlay is down, screen readers must not find it.
            Accessible.ignored: !visible
        }
    }
}
