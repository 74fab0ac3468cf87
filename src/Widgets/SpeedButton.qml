pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kestrune

// A player's speed: shows it ("1.5×") and offers every step in a menu. Its accessible name
// carries the value ("Playback speed 1.5×"); the players step it with [ and ].
ToolButton {
    id: button
    required property PlaybackSpeed speed
    property color textColor: "white"
    property real textSize: 14

    text: speed ? speed.label : ""
    Accessible.name: speed ? speed.accessibleName : ""
    ToolTip.text: qsTr("Playback speed")
    ToolTip.visible: hovered || visualFocus
    ToolTip.delay: 500
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    onClicked: menu.open()

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font.pixelSize: button.textSize
        font.bold: true
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Menu {
        id: menu
        objectName: "speedMenu"
        y: -implicitHeight

        Instantiator {
            model: button.speed ? button.speed.steps : []
            delegate: MenuItem {
                required property real modelData
                text: button.speed.labelOf(modelData)
                checkable: true
                checked: button.speed.rate === modelData
                onTriggered: button.speed.rate = modelData
            }
            onObjectAdded: (index, item) => menu.insertItem(index, item)
            onObjectRemoved: (index, item) => menu.removeItem(item)
        }
    }
}
