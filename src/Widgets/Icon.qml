import QtQuick

// A Material icon from the bundled icon font, named by its ligature ("wifi", "logout").
Text {
    property string name
    property real size: 24
    textFormat: Text.PlainText

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    renderType: Text.QtRendering
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
