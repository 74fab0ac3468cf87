import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One field of the school settings: its name above, the field, and a plain hint below it
// that a screen reader reads as the field's description.
ColumnLayout {
    id: group
    property alias label: title.text
    property alias explanation: hintText.text
    property alias text: field.text
    property alias echoMode: field.echoMode
    property alias passwordCharacter: field.passwordCharacter
    property alias inputMethodHints: field.inputMethodHints
    signal textEdited
    signal accepted

    Layout.fillWidth: true
    spacing: 4

    function forceActiveFocus() {
        field.forceActiveFocus()
    }

    Label {
        id: title
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.Medium
        Accessible.ignored: true
    }

    StyledTextField {
        id: field
        Layout.fillWidth: true
        hint: title.text
        Accessible.description: hintText.text
        onTextEdited: group.textEdited()
        onAccepted: group.accepted()
    }

    Label {
        id: hintText
        textFormat: Text.PlainText
        Layout.fillWidth: true
        Layout.bottomMargin: 6
        wrapMode: Text.WordWrap
        color: "#616161"
        font.pixelSize: 13
        Accessible.ignored: true
    }
}
