import QtQuick
import Kestrune

// Wraps a list item in the staggered entry animation. The run starts 50 ms after the
// item is created whether or not it is on screen (a list rebuilt under a covering screen
// must still end fully visible); it stops with the item.
Item {
    id: root
    property int index: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    ListViewItemAnimationState {
        id: state
        index: root.index
    }

    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: state.opacity
        transform: Translate { x: state.offset }
    }

    NumberAnimation {
        id: run
        target: state
        property: "progress"
        from: 0
        to: 1
        duration: state.duration
    }

    Timer {
        interval: state.startDelay
        running: true
        onTriggered: run.start()
    }
}
