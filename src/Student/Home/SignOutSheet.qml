import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// Asks the student to confirm signing out, plain or titled as the screen's form says.
// Closing it in any other way cancels.
BottomSheet {
    id: sheet
    required property StudentChromeState chrome
    readonly property bool titled: chrome.form === StudentChromeState.Titled

    signal confirmed

    objectName: "signOutSheet"
    color: "white"
    dim: !titled
    height: titled ? 220 : 200
    padding: 0
    // The titled sheets write everything in Lato.
    font.family: titled ? "Lato" : StyleConfig.fontFamily

    // The confirming button takes the keys with its focus mark shown.
    onOpened: (titled ? titledConfirm : plainConfirm).forceActiveFocus(Qt.TabFocusReason)

    function confirm() {
        sheet.close()
        sheet.confirmed()
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !sheet.titled
        spacing: 8

        Item {
            Layout.fillHeight: true
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Are You Sure?")
            font.pixelSize: 20
            font.bold: true
            font.capitalization: Font.AllUppercase
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("All Your Offline Data Will Lost")
            font.pixelSize: 16
            font.capitalization: Font.AllUppercase
        }

        MenuSeparator {
            Layout.fillWidth: true
        }

        AppBarButton {
            id: plainConfirm
            objectName: "confirmSignOut"
            Layout.alignment: Qt.AlignHCenter
            iconName: sheet.chrome.signOutIcon
            iconColor: "black"
            tip: qsTr("Log Out")
            onClicked: sheet.confirm()
        }

        Item {
            Layout.fillHeight: true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: sheet.titled
        spacing: 8

        SheetHeader {
            Layout.fillWidth: true
            title: qsTr("Log Out")
            onCloseRequested: sheet.close()
        }

        Icon {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            name: "warning"
            size: 40
            color: StyleConfig.orange
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Are you sure you want to log out?")
            color: "#212121"
            font.pixelSize: 16
            font.bold: true
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("All your offline data will be lost.")
            color: "#616161"
            font.pixelSize: 14
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            spacing: 16

            DialogButton {
                text: qsTr("Cancel")
                font.pixelSize: 16
                font.bold: true
                textColor: "#616161"
                onClicked: sheet.close()
            }

            DialogButton {
                id: titledConfirm
                objectName: "confirmTitledSignOut"
                text: qsTr("Log Out")
                font.pixelSize: 16
                font.bold: true
                fill: sheet.Material.primary
                textColor: "white"
                radius: 8
                onClicked: sheet.confirm()
            }
        }
    }
}
