import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The app bar of the app's screens: purple, an optional back arrow, the title in white
// (20 px, bold) and the screen's actions at the right end. A screen whose data may come
// from the response cache sets `showsCachedAge` to say how old it is, in a line below.
ToolBar {
    id: bar
    property string title
    property bool back: false
    property bool capitalized: false
    property bool shadow: true
    property bool showsCachedAge: false
    default property alias actions: actionRow.data

    // The line sits below the purple part, under its shadow.
    bottomPadding: ageLine.height
    bottomInset: ageLine.height

    Material.background: StyleConfig.appBar.background
    Material.foreground: StyleConfig.appBar.foreground
    Material.elevation: shadow ? 4 : 0

    RowLayout {
        anchors.fill: parent
        spacing: 0

        AppBarButton {
            objectName: "backButton"
            visible: bar.back
            iconName: "arrow_back"
            tip: qsTr("Back")
            onClicked: Navigator.pop()
        }

        Label {
            textFormat: Text.PlainText
            text: bar.title
            color: StyleConfig.appBar.foreground
            font.pixelSize: StyleConfig.appBar.titleSize
            font.bold: true
            font.capitalization: bar.capitalized ? Font.AllUppercase : Font.MixedCase
            elide: Text.ElideRight
            leftPadding: bar.back ? 4 : 16
            Layout.fillWidth: true
            Accessible.role: Accessible.TitleBar
            Accessible.name: text
        }

        RowLayout {
            id: actionRow
            spacing: 0
        }
    }

    CachedAnswerBar {
        id: ageLine
        parent: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: bar.showsCachedAge && CachedAnswerAge.offline
    }
}
