import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kestrune

// The root of the app: theme, the navigation stack with SignIn as its first screen,
// the loader overlay above every screen, and the toast host for short notices.
ApplicationWindow {
    id: window
    width: 1000
    height: 700
    visible: false

    Material.theme: Material.Light
    Material.primary: StyleConfig.blueAccent
    Material.accent: StyleConfig.blueAccent
    font.family: StyleConfig.fontFamily

    // A screen whose own Esc means something else (the exam asks before it is left) says
    // so with `takesBack: true`; the navigator then leaves the back keys to it.
    readonly property var currentScreen: stack.currentItem
    readonly property bool screenTakesBack: currentScreen !== null && currentScreen.takesBack === true
    // A right-to-left language (its catalogue says so, or -reverse) mirrors every screen.
    readonly property bool rightToLeft: Application.layoutDirection === Qt.RightToLeft

    StackView {
        id: stack
        anchors.fill: parent
        LayoutMirroring.enabled: window.rightToLeft
        LayoutMirroring.childrenInherit: true

        // Screen names parallel to the stack's items, for the navigator's report.
        property var names: []
        onBusyChanged: if (!busy)
            Navigator.reportMoving(false)

        function track(names) {
            stack.names = names
            Navigator.reportStack(names.length ? names[names.length - 1] : "", names.length)
        }
    }

    Connections {
        target: Navigator
        function onPushRequested(url, properties) {
            stack.push(url, properties)
            stack.track(stack.names.concat([Navigator.screenName(url)]))
        }
        function onReplaceRequested(url, properties) {
            stack.replace(url, properties)
            stack.track(stack.names.slice(0, -1).concat([Navigator.screenName(url)]))
        }
        function onReplaceAllRequested(url, properties) {
            stack.replace(null, url, properties, StackView.Immediate)
            stack.track([Navigator.screenName(url)])
        }
        function onPopRequested(count) {
            const keep = Math.max(1, stack.depth - count)
            // The screen coming back into view gets no Enter meant for the leaving one.
            Navigator.reportMoving(true)
            stack.pop(stack.get(keep - 1))
            if (!stack.busy)
                Navigator.reportMoving(false)
            stack.track(stack.names.slice(0, keep))
        }
    }

    GlobalLoaderOverlay {
        anchors.fill: parent
        z: 1000
        LayoutMirroring.enabled: window.rightToLeft
        LayoutMirroring.childrenInherit: true
    }

    ToastHost {
        anchors.fill: parent
        z: 1001
        LayoutMirroring.enabled: window.rightToLeft
        LayoutMirroring.childrenInherit: true
    }

    Component.onCompleted: {
        Navigator.takeBackKeysOf(window)
        KeyboardScroll.follow(window)
        Navigator.replaceAll("SignIn")
    }
}
