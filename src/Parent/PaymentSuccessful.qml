import QtQuick
import QtQuick.Controls
import Kestrune

// The confirmation of an enrolment with nothing left to pay. Its button is the only way
// on: a new dashboard, which shows the new subscription. The back keys do nothing here:
// the dashboard under it was drawn before the enrolment.
Page {
    id: page
    objectName: "PaymentSuccessful"
    readonly property bool takesBack: true

    PaymentSuccessfulState {
        id: confirmation
    }

    Component.onCompleted: toDashboard.forceActiveFocus()

    PageScroller {
        id: scroller
        anchors.fill: parent

        Column {
            width: scroller.availableWidth
            spacing: 0

            Image {
                width: parent.width
                height: Math.min(360, page.height * 0.5)
                source: "qrc:/assets/Images/BG/bg_payment_success.png"
                fillMode: Image.Stretch
                Accessible.ignored: true
            }

            Item { width: 1; height: 10 }

            Label {
                width: parent.width
                text: qsTr("Payment Successful!")
                color: "black"
                font.pixelSize: 25
                font.weight: Font.Medium
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 10 }

            Label {
                width: parent.width
                text: qsTr("The payment has been done successfully.")
                font.pixelSize: 16
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 5 }

            Label {
                width: parent.width
                text: qsTr("Thanks for beign there with us.")
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 15 }

            StyledButton {
                id: toDashboard
                objectName: "goToDashboard"
                x: 15
                width: parent.width - 30
                text: qsTr("Go To Dashboard")
                font.capitalization: Font.AllUppercase
                buttonStyle: StyleConfig.actionButtonStyle
                textColor: "black"
                Keys.onReturnPressed: confirmation.redirectToDashboard()
                Keys.onEnterPressed: confirmation.redirectToDashboard()
                onClicked: confirmation.redirectToDashboard()
            }
        }
    }
}
