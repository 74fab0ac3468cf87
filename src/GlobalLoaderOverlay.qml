import QtQuick
import QtQuick.Controls
import Kestrune

// The root loader overlay: a black layer at 50 % with a spinner over the whole app,
// shown and hidden at once. While shown it takes every click, wheel turn and key,
// so the screen under it cannot be operated. When the school is slow to answer, it
// offers after a while to stop waiting (the button, or Esc); the answer is still taken.
FocusScope {
    id: overlay
    visible: LoaderOverlay.shown
    focus: visible

    property Item focusBefore: null

    // What the stop-waiting button leaves goes nowhere either.
    Keys.onPressed: event => event.accepted = true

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
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape)
                LoaderOverlay.dismiss()
            event.accepted = true
        }
        Keys.onShortcutOverride: event => event.accepted = true
    }

    Connections {
        target: LoaderOverlay
        function onEscapableChanged() {
            if (LoaderOverlay.escapable)
                stopWaiting.forceActiveFocus()
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.verticalCenter
        anchors.topMargin: 48
        spacing: 12
        visible: LoaderOverlay.escapable

        Label {
            objectName: "loaderOverlaySlowText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, overlay.width - 64)
            text: qsTr("The school is taking long to answer. Its answer will still be taken when it comes.")
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        Button {
            id: stopWaiting
            objectName: "loaderOverlayStopWaiting"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Stop waiting")
            Accessible.name: text
            Keys.onReturnPressed: LoaderOverlay.dismiss()
            Keys.onEnterPressed: LoaderOverlay.dismiss()
            Keys.onEscapePressed: LoaderOverlay.dismiss()
            // The focus stays here: the screen below is covered.
            Keys.onTabPressed: event => event.accepted = true
            Keys.onBacktabPressed: event => event.accepted = true
            Keys.onShortcutOverride: event => event.accepted = event.key !== Qt.Key_Space
            onClicked: LoaderOverlay.dismiss()
        }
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
