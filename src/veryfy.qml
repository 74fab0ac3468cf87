import QtQuick
import Kestrune

// Second step of the password reset: asks for the one-time code and returns to a fresh
// sign-in form. Nothing is sent, checked or kept.
VerifyStepForm {
    objectName: "veryfy"
    heading: "OTP"
    headingSize: 30
    hint: "OTP"
    iconName: "password"
    fieldInputHints: Qt.ImhDigitsOnly
    buttonGap: 15
    buttonLabel: "verify otp "
    onActivated: Navigator.replace("SignIn")
}
