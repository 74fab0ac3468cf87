import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// A purple text button with an arrow, for moving between the exam's questions.
Button {
    id: stepButton
    property string iconName
    // The arrow after the text ("Next ->") rather than before it ("<- Previous").
    property bool iconAfter: false
    signal activated

    flat: true
    // A click leaves the keys with the page, for the letters and Enter.
    focusPolicy: Qt.TabFocus
    font.capitalization: Font.MixedCase
    Accessible.name: text
    Keys.onReturnPressed: stepButton.activated()
    Keys.onEnterPressed: stepButton.activated()
    onClicked: stepButton.activated()

    contentItem: RowLayout {
        spacing: 4
        layoutDirection: stepButton.iconAfter ? Qt.RightToLeft : Qt.LeftToRight

        Icon {
            name: stepButton.iconName
            color: StyleConfig.purple
            size: 18
        }
        Label {
            text: stepButton.text
            color: StyleConfig.purple
            font.pixelSize: 15
        }
    }
}
