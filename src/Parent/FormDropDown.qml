import QtQuick
import QtQuick.Controls
import Kestrune

// A drop-down of a form in the shared input style: hint, an icon before the choice.
ComboBox {
    id: box
    property string hint
    property string iconName

    implicitHeight: 40
    // Material keeps 6 px above and below the box: without them it is as tall as the
    // text fields beside it.
    topInset: 0
    bottomInset: 0
    leftPadding: 44
    // The hint and the choice shown, as a screen reader should say them.
    Accessible.name: hint + ": " + displayText
    displayText: currentIndex < 0 ? hint : currentText

    contentItem: Text {
        leftPadding: box.leftPadding
        rightPadding: box.indicator ? box.indicator.width : 0
        text: box.displayText
        textFormat: Text.PlainText
        font: box.font
        color: box.currentIndex < 0 ? "#9E9E9E" : "black"
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Math.min(StyleConfig.inputStyle.radius, height / 2)
        color: StyleConfig.inputStyle.fill
        border.width: box.activeFocus ? 2 : 1
        border.color: box.activeFocus ? StyleConfig.inputStyle.focusColor : StyleConfig.inputStyle.outline

        Icon {
            name: box.iconName
            color: box.activeFocus ? StyleConfig.inputStyle.focusColor : "#616161"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
