import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The first screen: e-mail or student id and password; routes at once when signed in.
Page {
    id: page
    objectName: "SignIn"

    SignInState {
        id: state
        onShowErrorMessage: message => page.showError(message)
    }

    Component.onCompleted: {
        state.navigateToDashboardIfLoggedIn()
        emailField.forceActiveFocus()
    }

    PageScroller {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(parent.width - 48, 520)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            Item { Layout.preferredHeight: 24 }

            Rectangle {
                objectName: "logo"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 150
                Layout.preferredHeight: 100
                color: state.hexToColor("#0c132f")
                border.color: "white"
                radius: 20

                // The picture is twice the size shown here and no larger: decoding it and
                // uploading it as a texture are part of the app's first frame.
                Image {
                    anchors.fill: parent
                    anchors.margins: 10
                    source: "qrc:/assets/Images/logo.png"
                    fillMode: Image.PreserveAspectFit
                    Accessible.name: qsTr("Kestrune logo")
                }
            }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("Sign in to Kestrune")
                font.capitalization: Font.AllUppercase
                font.pixelSize: 24
                font.weight: Font.Medium
                color: "black"
                horizontalAlignment: Text.AlignHCenter
            }

            StyledTextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                hint: qsTr("Enter Your Email or ID")
                iconName: "email"
                inputMethodHints: Qt.ImhEmailCharactersOnly
                text: state.email
                onTextEdited: state.email = text
                onAccepted: state.login()
                KeyNavigation.tab: passwordField
            }

            StyledTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                hint: qsTr("Password")
                iconName: "password"
                echoMode: TextInput.Password
                passwordCharacter: "•"
                text: state.password
                onTextEdited: state.password = text
                onAccepted: state.login()
            }

            RowLayout {
                Layout.fillWidth: true

                CheckBox {
                    checked: state.rememberMe
                    onToggled: state.rememberMe = checked
                    text: qsTr("Remember me")
                    Accessible.name: text
                }

                Item { Layout.fillWidth: true }

                // An item of its own rather than the text itself: a Label is always static
                // text to a screen reader, and a button a button, whatever role it is given.
                Item {
                    id: forgotLink
                    objectName: "forgotLink"
                    implicitWidth: forgotText.implicitWidth
                    implicitHeight: forgotText.implicitHeight
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Link
                    Accessible.name: forgotText.text
                    Accessible.focusable: true
                    Accessible.onPressAction: follow()
                    Keys.onReturnPressed: follow()
                    Keys.onEnterPressed: follow()

                    function follow() {
                        Navigator.replace("forgot")
                    }

                    Label {
                        id: forgotText
                        textFormat: Text.PlainText
                        text: qsTr("Forgot password")
                        color: StyleConfig.blueAccent
                        font.underline: forgotHover.hovered || forgotLink.activeFocus
                        Accessible.ignored: true
                    }

                    TapHandler {
                        onTapped: forgotLink.follow()
                    }

                    HoverHandler {
                        id: forgotHover
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }

            StyledButton {
                objectName: "signInButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: qsTr("SIGN IN")
                buttonStyle: StyleConfig.actionButtonStyle
                onClicked: state.login()
            }
        }
    }

    // The school's settings, for a student who has to name another school or the tutor's key.
    AppBarButton {
        objectName: "schoolSettingsButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 4
        iconName: "settings"
        iconColor: "#424242"
        tip: qsTr("School settings")
        onClicked: Navigator.push("SchoolSettings")
    }

    // Made on first use: most sign-ins never need it, and the first frame comes sooner.
    property ErrorDialog errorDialog: null

    function showError(message) {
        if (!errorDialog)
            errorDialog = errorDialogComponent.createObject(page)
        errorDialog.show(message)
    }

    Component {
        id: errorDialogComponent
        ErrorDialog {}
    }
}
