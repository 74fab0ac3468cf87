import QtQuick
import QtQuick.Controls

// An icon button of an app bar or sheet; its tooltip is also its accessible name.
ToolButton {
    id: button
    property string iconName
    property string tip
    property color iconColor: "white"
    property real iconSize: 24

    Accessible.name: tip
    ToolTip.text: tip
    ToolTip.visible: tip !== "" && (hovered || visualFocus)
    ToolTip.delay: 500
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    contentItem: Icon {
        name: button.iconName
        color: button.iconColor
        size: button.iconSize
    }

    // In the icon's colour: white on the app bar, dark in a white sheet.
    FocusMark {
        anchors.margins: 2
        radius: width / 2
        border.color: button.iconColor
    }
}
