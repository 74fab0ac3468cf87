import QtQuick
import Kestrune

// First step of the password reset: asks for an e-mail address and moves on to the code.
// Nothing is sent, checked or kept.
VerifyStepForm {
    objectName: "forgot"
    heading: qsTr("VERIFY YOUR EMAIL")
    headingSize: 27
    hint: qsTr("Enter your email")
    iconName: "email"
    fieldInputHints: Qt.ImhEmailCharactersOnly
    buttonGap: 20
    buttonLabel: qsTr("verify ")
    onActivated: Navigator.replace("veryfy")
}
