pragma ComponentBehavior: Bound
import QtQuick

// A loading spinner: a 3 by 3 grid of cubes that shrink away and come back in a diagonal
// wave, one wave per `duration`. It runs only while it is visible on screen.
Grid {
    id: spinner
    property real size: 50
    property color color: "#FFEB3B"
    property int duration: 1200
    // Position in the current cycle, 0 to 1.
    property real phase

    // When each cube starts its wave, as a part of the cycle; the wave runs from the
    // bottom-left corner to the top-right one.
    readonly property var delays: [0.17, 0.25, 0.33, 0.08, 0.17, 0.25, 0, 0.08, 0.17]

    rows: 3
    columns: 3
    width: size
    height: size
    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("Loading")

    // Full size, shrinking to nothing by 35 % of its wave, back by 70 %, then held.
    function scaleAt(index: int): real {
        const t = (spinner.phase - spinner.delays[index] + 1) % 1
        if (t < 0.35)
            return 1 - t / 0.35
        if (t < 0.7)
            return (t - 0.35) / 0.35
        return 1
    }

    Repeater {
        model: 9

        Rectangle {
            required property int index
            width: spinner.size / 3
            height: spinner.size / 3
            color: spinner.color
            scale: spinner.scaleAt(index)
        }
    }

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: spinner.duration
        loops: Animation.Infinite
        running: spinner.visible
    }
}
