pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The device status sheet of the student chrome in the form its screen uses: plain (a
// coloured sheet with the status line), large (white, with status cards) or titled. It
// starts its own connectivity probe every time it opens, and leads on to what is saved
// for offline.
BottomSheet {
    id: sheet
    required property StudentChromeState chrome
    // The colour of the plain form.
    property color plainColor: "#2196F3"
    signal storageRequested

    readonly property int form: chrome.form
    readonly property int connection: chrome.sheetConnection
    readonly property color green: "#4CAF50"
    readonly property color red: "#F44336"

    objectName: "deviceStatusSheet"
    color: form === StudentChromeState.Plain ? plainColor : "white"
    dim: form === StudentChromeState.Plain
    // The titled form grows by the row of its "Saved for offline" button.
    height: form === StudentChromeState.Plain ? 200 : form === StudentChromeState.Titled ? 268 : largePage.implicitHeight
    padding: 0
    // The titled sheets write everything in Lato.
    font.family: form === StudentChromeState.Titled ? "Lato" : StyleConfig.fontFamily

    onAboutToShow: chrome.probeForSheet()

    // Checking: a spinner and the message, in the large and titled forms.
    component Checking: RowLayout {
        property alias text: label.text
        property alias textColor: label.color
        property alias weight: label.font.weight
        spacing: 12

        BusyIndicator {
            running: visible
            implicitWidth: 32
            implicitHeight: 32
        }

        Label {
            id: label
            textFormat: Text.PlainText
            color: "#757575"
            font.pixelSize: 16
        }
    }

    // The way on to the "Saved for offline" sheet, on every form's page.
    component StorageButton: DialogButton {
        objectName: "savedForOfflineButton"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Saved for offline")
        font.pixelSize: 15
        onClicked: sheet.storageRequested()
    }

    // One page per form; only the screen's form is shown.
    ColumnLayout {
        anchors.fill: parent
        visible: sheet.form === StudentChromeState.Plain
        spacing: 8

        Item {
            Layout.fillHeight: true
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Device Status")
            color: "white"
            font.pixelSize: 20
            font.bold: true
            font.capitalization: Font.AllUppercase
        }

        Label {
            objectName: "statusMessage"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: 16
            text: sheet.chrome.statusMessage
            color: sheet.connection === StudentChromeState.Offline ? sheet.red : "white"
            font.pixelSize: 20
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        StorageButton {
            textColor: "white"
        }

        Item {
            Layout.fillHeight: true
        }
    }

    ColumnLayout {
        id: largePage
        anchors.fill: parent
        visible: sheet.form === StudentChromeState.Large
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            implicitWidth: 50
            implicitHeight: 5
            radius: 2.5
            color: "#BDBDBD"
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Device Status")
            color: sheet.Material.primary
            font.pixelSize: 22
            font.bold: true
        }

        Checking {
            Layout.alignment: Qt.AlignHCenter
            visible: sheet.connection === StudentChromeState.Checking
            text: sheet.chrome.statusMessage
        }

        StatusCard {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(480, sheet.width - 48)
            visible: sheet.connection !== StudentChromeState.Checking
            tint: sheet.connection === StudentChromeState.Online ? sheet.green : sheet.red
            iconName: sheet.connection === StudentChromeState.Online ? "wifi" : "wifi_off"
            title: sheet.chrome.statusTitle
            message: sheet.chrome.statusMessage
        }

        StorageButton {
            textColor: sheet.Material.primary
        }

        DialogButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 16
            text: qsTr("Dismiss")
            font.pixelSize: 16
            fill: "#EDE7F6"
            textColor: sheet.Material.primary
            radius: 20
            onClicked: sheet.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: sheet.form === StudentChromeState.Titled
        spacing: 8

        SheetHeader {
            Layout.fillWidth: true
            title: qsTr("Device Status")
            onCloseRequested: sheet.close()
        }

        Item {
            Layout.fillHeight: true
        }

        Checking {
            Layout.alignment: Qt.AlignHCenter
            visible: sheet.connection === StudentChromeState.Checking
            text: sheet.chrome.statusMessage
            textColor: "#212121"
            weight: Font.Medium
        }

        Icon {
            Layout.alignment: Qt.AlignHCenter
            visible: sheet.connection !== StudentChromeState.Checking
            name: sheet.connection === StudentChromeState.Online ? "check_circle" : "wifi_off"
            size: 50
            color: sheet.connection === StudentChromeState.Online ? sheet.green : sheet.red
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            visible: text !== ""
            text: sheet.chrome.statusTitle
            color: sheet.connection === StudentChromeState.Online ? sheet.green : sheet.red
            font.pixelSize: 18
            font.bold: true
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            visible: sheet.connection !== StudentChromeState.Checking
            text: sheet.chrome.statusMessage
            color: "#616161"
            font.pixelSize: 14
        }

        StorageButton {
            textColor: sheet.Material.primary
            font.family: "Lato"
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
