import QtQuick
import QtQuick.Layouts
import Kestrune

// The controls at the right end of a student screen's app bar: the connectivity icon
// (opens the device status sheet), the profile button and sign-out with confirmation.
// `form` and `sheetColor` choose the looks of the screen's family.
RowLayout {
    id: chrome
    property alias form: chromeState.form
    // The plain device status sheet's colour.
    property color sheetColor: "#2196F3"

    spacing: 0

    StudentChromeState {
        id: chromeState
    }

    // The icon's probe runs when the screen is created and whenever it is shown again.
    Component.onCompleted: chromeState.probeForIcon()
    onVisibleChanged: if (visible)
        chromeState.probeForIcon()

    function checkDeviceStatus() {
        statusSheet.open()
    }

    function alertOption() {
        signOutSheet.open()
    }

    AppBarButton {
        objectName: "connectivityButton"
        iconName: chromeState.iconName
        tip: qsTr("Device Status")
        onClicked: chrome.checkDeviceStatus()
    }

    AppBarButton {
        objectName: "profileButton"
        iconName: "account_box"
        tip: chromeState.profileTip
        onClicked: Navigator.push("StudentProfile")
    }

    AppBarButton {
        objectName: "signOutButton"
        iconName: chromeState.signOutIcon
        tip: chromeState.signOutTip
        onClicked: chrome.alertOption()
    }

    DeviceStatusSheet {
        id: statusSheet
        chrome: chromeState
        plainColor: chrome.sheetColor
        onStorageRequested: {
            statusSheet.close()
            storageSheet.open()
        }
    }

    OfflineStorageSheet {
        id: storageSheet
    }

    SignOutSheet {
        id: signOutSheet
        chrome: chromeState
        onConfirmed: chromeState.signOut()
    }
}
