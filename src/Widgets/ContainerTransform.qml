import QtQuick
import QtQuick.Controls
import Kestrune

// Opens a screen out of a card: the card fades out while a box of the new screen's colour
// grows from it to the whole window (fade-through, 300 ms); then `expanded` is emitted for
// the screen to be pushed under the box, which fades away to reveal it.
Rectangle {
    id: box
    property color screenColor: "white"
    property color cardColor: StyleConfig.purple
    readonly property bool running: run.running

    signal expanded

    parent: Overlay.overlay
    visible: false
    color: cardColor

    function open(card: Item) {
        if (running)
            return
        const from = card.mapToItem(parent, 0, 0, card.width, card.height)
        x = from.x
        y = from.y
        width = from.width
        height = from.height
        snapshot.sourceItem = card
        snapshot.scheduleUpdate()
        color = cardColor
        opacity = 1
        visible = true
        run.start()
    }

    ShaderEffectSource {
        id: snapshot
        anchors.fill: parent
        live: false
        hideSource: false
    }

    SequentialAnimation {
        id: run

        ParallelAnimation {
            NumberAnimation {
                target: box
                properties: "x,y"
                to: 0
                duration: 300
                easing.type: Easing.InOutCubic
            }
            NumberAnimation {
                target: box
                property: "width"
                to: box.parent ? box.parent.width : 0
                duration: 300
                easing.type: Easing.InOutCubic
            }
            NumberAnimation {
                target: box
                property: "height"
                to: box.parent ? box.parent.height : 0
                duration: 300
                easing.type: Easing.InOutCubic
            }
            // Fade-through: the card's looks go first, then the new screen's colour comes in.
            NumberAnimation {
                target: snapshot
                property: "opacity"
                from: 1
                to: 0
                duration: 90
            }
            SequentialAnimation {
                PauseAnimation {
                    duration: 90
                }
                ColorAnimation {
                    target: box
                    property: "color"
                    to: box.screenColor
                    duration: 210
                }
            }
        }
        ScriptAction {
            script: box.expanded()
        }
        NumberAnimation {
            target: box
            property: "opacity"
            to: 0
            duration: 200
        }
        PropertyAction {
            target: box
            property: "visible"
            value: false
        }
        PropertyAction {
            target: snapshot
            property: "sourceItem"
            value: null
        }
    }
}
