pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The student shell: the selected tab's screen above a purple navigation bar.
Page {
    id: page
    // The tab shown first: another screen may open the shell on a given tab.
    property alias tab: nav.currentIndex

    MainNavState {
        id: nav
    }

    Loader {
        id: tabScreen
        objectName: "tabScreen"
        anchors.fill: parent
        // A new source destroys the previous tab's screen with all its state.
        source: Navigator.screenUrl(nav.currentScreen)
    }

    footer: Rectangle {
        implicitHeight: 72
        color: StyleConfig.purple

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Repeater {
                model: nav.labels

                delegate: AbstractButton {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool selected: nav.currentIndex === index

                    objectName: "tab_" + modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: modelData
                    Accessible.role: Accessible.PageTab
                    // Screen readers say which tab is the shown one.
                    Accessible.selectable: true
                    Accessible.selected: tab.selected
                    onClicked: nav.currentIndex = index
                    Keys.onReturnPressed: nav.currentIndex = index
                    Keys.onEnterPressed: nav.currentIndex = index

                    contentItem: Column {
                        spacing: 4
                        topPadding: 10

                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 64
                            height: 32
                            radius: 16
                            color: tab.selected ? StyleConfig.amber : "transparent"
                            border.width: tab.visualFocus ? 2 : 0
                            border.color: "white"

                            Icon {
                                anchors.centerIn: parent
                                name: nav.icons[tab.index]
                                color: "white"
                            }
                        }

                        Label {
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData
                            color: tab.selected ? StyleConfig.orange : "white"
                            font.pixelSize: 12
                            font.bold: tab.selected
                        }
                    }
                }
            }
        }
    }
}
