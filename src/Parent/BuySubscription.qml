pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kestrune

// The enrolment form of a further child. Enter in a field submits; the back button, Esc,
// Alt+Left and the mouse's back button leave it without buying.
Page {
    id: page
    objectName: "BuySubscription"

    BuySubscriptionState {
        id: form
        onPaymentDue: message => {
            dueDialog.message = message
            dueDialog.open()
        }
    }

    Component.onCompleted: {
        form.loadGrades()
        firstName.forceActiveFocus()
    }

    Keys.onEscapePressed: form.close()
    Keys.onBackPressed: form.close()

    // Alt+Left anywhere on the shown form; the text fields, which take it as a cursor key,
    // pass it on themselves (FormField).
    Shortcut {
        sequence: "Alt+Left"
        enabled: page.StackView.status === StackView.Active
        onActivated: form.close()
    }

    PageScroller {
        id: scroller
        anchors.fill: parent

        Column {
            width: scroller.availableWidth
            spacing: 10

            // 200 high where the window has the room; in a shorter window it gives up as
            // much as the form needs (down to 100) to show whole, purchase button included.
            Image {
                width: column.width
                height: Math.max(100, Math.min(200, scroller.availableHeight - column.implicitHeight - parent.spacing))
                source: "qrc:/assets/Images/BG/bg_subscription.png"
                fillMode: Image.Stretch
                Accessible.ignored: true
            }

            Column {
                id: column
                width: parent.width
                spacing: 10

                // The fields: 15 pixels of space at either side.
                readonly property real fieldWidth: width - 30

                Label {
                    width: column.width
                    text: qsTr("Buy New Subscription")
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: 25
                    color: "black"
                    horizontalAlignment: Text.AlignHCenter
                }

                FormField {
                    id: firstName
                    objectName: "firstName"
                    x: 15
                    width: column.fieldWidth
                    hint: qsTr("Enter student first name")
                    iconName: "people"
                    text: form.firstName
                    onTextEdited: form.firstName = text
                    onAccepted: form.purchaseSubscription()
                }

                FormField {
                    objectName: "lastName"
                    x: 15
                    width: column.fieldWidth
                    hint: qsTr("Enter student last name")
                    iconName: "people"
                    text: form.lastName
                    onTextEdited: form.lastName = text
                    onAccepted: form.purchaseSubscription()
                }

                FormDropDown {
                    objectName: "gender"
                    x: 15
                    width: column.fieldWidth
                    hint: qsTr("Select student gender")
                    iconName: "accessibility"
                    model: form.genderNames
                    currentIndex: form.genderIndex
                    onActivated: index => form.chooseGender(index)
                }

                Label {
                    width: column.width
                    text: qsTr("Student Account Information")
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                }

                FormField {
                    objectName: "userId"
                    x: 15
                    width: column.fieldWidth
                    hint: qsTr("Enter student login id")
                    iconName: "account_circle"
                    text: form.userId
                    onTextEdited: form.userId = text
                    onAccepted: form.purchaseSubscription()
                }

                FormField {
                    objectName: "password"
                    x: 15
                    width: column.fieldWidth
                    hint: qsTr("Enter student password")
                    iconName: "vpn_key"
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                    text: form.password
                    onTextEdited: form.password = text
                    onAccepted: form.purchaseSubscription()
                }

                // The grade: a spinner until the list has arrived ("Retry" beside it when it
                // could not be fetched), then the drop-down.
                Item {
                    x: 15
                    width: column.fieldWidth
                    height: 40

                    Row {
                        anchors.centerIn: parent
                        spacing: 12
                        visible: form.grades.status !== Fetch.Finished

                        BusyIndicator {
                            width: 40
                            height: 40
                            running: parent.visible
                        }

                        Button {
                            objectName: "retryGrades"
                            visible: form.grades.status === Fetch.Failed
                            text: qsTr("Retry")
                            flat: true
                            Accessible.name: text
                            onClicked: form.loadGrades()
                        }
                    }

                    FormDropDown {
                        objectName: "grade"
                        anchors.fill: parent
                        visible: form.grades.status === Fetch.Finished
                        hint: qsTr("Select student grade")
                        iconName: "people"
                        textRole: "name"
                        model: form.grades.status === Fetch.Finished ? form.grades.value : []
                        currentIndex: form.gradeIndex
                        onActivated: index => form.chooseGrade(index)
                    }
                }

                Label {
                    width: column.width
                    text: qsTr("Subscription Voucher")
                    font.capitalization: Font.AllUppercase
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                }

                FormField {
                    objectName: "coupon"
                    x: 15
                    width: column.fieldWidth
                    hint: qsTr("Enter voucher code")
                    iconName: "local_offer"
                    text: form.coupon
                    onTextEdited: form.coupon = text
                    onAccepted: form.purchaseSubscription()
                }

                Item { width: 1; height: 10 }

                StyledButton {
                    objectName: "purchase"
                    x: 15
                    width: column.fieldWidth
                    text: qsTr("purchase subscription")
                    font.capitalization: Font.AllUppercase
                    buttonStyle: StyleConfig.actionButtonStyle
                    textColor: "black"
                    Keys.onReturnPressed: form.purchaseSubscription()
                    Keys.onEnterPressed: form.purchaseSubscription()
                    onClicked: form.purchaseSubscription()
                }

                Item { width: 1; height: 30 }
            }
        }
    }

    AppBarButton {
        objectName: "backButton"
        x: 8
        y: 8
        iconName: "arrow_back"
        tip: qsTr("Back")
        iconColor: "white"
        background: Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: Qt.rgba(0, 0, 0, 0.35)
        }
        onClicked: form.close()
    }

    // The mouse's back button anywhere on the form; other buttons pass through.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: form.close()
    }

    Dialog {
        id: dueDialog
        objectName: "amountDueDialog"
        property string message

        anchors.centerIn: Overlay.overlay
        width: Math.min(460, page.width - 48)
        modal: true
        title: qsTr("Payment due")
        closePolicy: Popup.CloseOnEscape
        standardButtons: Dialog.Ok
        onOpened: contentItem.forceActiveFocus()
        // However it is closed, the form gives way to the dashboard.
        onClosed: form.openDashboard()

        contentItem: Label {
            objectName: "amountDueMessage"
            text: dueDialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Keys.onReturnPressed: dueDialog.accept()
            Keys.onEnterPressed: dueDialog.accept()
        }
    }

    // A field of this form: Alt+Left leaves the form instead of moving the cursor.
    component FormField: StyledTextField {
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier)) {
                form.close()
                event.accepted = true
            }
        }
    }
}
