import QtQuick
import Kestrune

// Second step of the password reset: asks for the one-time code and returns to a fresh
// sign-in form. Nothing is sent, checked or kept.
VerifyStepForm {
    objectName: "veryfy"
    heading: qsTr("OTP")
    headingSize: 30
    hint: qsTr("OTP")
    iconName: "password"
    fieldInputHints: Qt.ImhDigitsOnly
    buttonGap: 15
    buttonLabel: qsTr("verify otp ")
    onActivated: Navigator.replace("SignIn")
}
