import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The school's settings: its address, then the optional photo upload address, connectivity
// check address and tutor key, each with a plain hint. Enter in a field or "CONTINUE" checks
// the address and moves on to sign-in; opened from sign-in, the arrow and Esc go back.
Page {
    id: page
    objectName: "SchoolSettings"

    SchoolSettingsState {
        id: state
    }

    Component.onCompleted: schoolField.forceActiveFocus()

    header: AppBar {
        title: qsTr("School settings")
        back: state.hadSchoolAddress
    }

    PageScroller {
        anchors.fill: parent

        ColumnLayout {
            width: Math.min(parent.width - 48, 560)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6

            Item { Layout.preferredHeight: 12 }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                wrapMode: Text.WordWrap
                text: qsTr("Name the school you study with. Your school can tell you its address.")
                font.pixelSize: 16
            }

            SchoolSettingsField {
                id: schoolField
                objectName: "schoolAddressField"
                label: qsTr("School address")
                explanation: qsTr("The address of your school's server, such as school.example.org.")
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                text: state.schoolAddress
                onTextEdited: state.schoolAddress = text
                onAccepted: state.save()
            }

            SchoolSettingsField {
                id: photoField
                objectName: "photoUploadAddressField"
                label: qsTr("Photo upload address")
                explanation: qsTr("Optional. Where the tutor sends the photos of your questions.")
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                text: state.photoUploadAddress
                onTextEdited: state.photoUploadAddress = text
                onAccepted: state.save()
            }

            SchoolSettingsField {
                id: checkField
                objectName: "connectivityCheckAddressField"
                label: qsTr("Connectivity check address")
                explanation: qsTr("Optional. A web page the app opens to tell whether you are online. Without one, the computer's own network check decides.")
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                text: state.connectivityCheckAddress
                onTextEdited: state.connectivityCheckAddress = text
                onAccepted: state.save()
            }

            SchoolSettingsField {
                id: keyField
                objectName: "tutorKeyField"
                label: qsTr("Tutor key")
                explanation: state.hasSavedTutorKey
                    ? qsTr("Optional. A key is saved; leave this empty to keep it, or type a new one.")
                    : qsTr("Optional. The key that lets the tutor answer; without one the tutor is not set up.")
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                text: state.tutorKey
                onTextEdited: state.tutorKey = text
                onAccepted: state.save()
            }

            Label {
                objectName: "schoolSettingsError"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: text !== ""
                wrapMode: Text.WordWrap
                text: state.errorText
                color: "#C62828"
                font.pixelSize: 16
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            StyledButton {
                id: continueButton
                objectName: "continueButton"
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.bottomMargin: 24
                Layout.preferredHeight: 48
                text: qsTr("CONTINUE")
                enabled: !state.checking
                buttonStyle: StyleConfig.actionButtonStyle
                onClicked: state.save()
                Keys.onReturnPressed: state.save()
                Keys.onEnterPressed: state.save()
            }
        }
    }
}
