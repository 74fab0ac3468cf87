import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.lottieqt
import Kestrune

// The looks shared by the two password-reset steps: the looping animation, a heading,
// one field and a black button. Only a tap on the button's label moves on (`activated`);
// Enter in the field does the same for keyboard users. The desktop's ways back (the arrow
// at the top left, Esc, Alt+Left) return to the sign-in form for
// a student who opened the reset by mistake; the screen is the stack's root, so it takes
// the back keys itself.
Page {
    id: form
    readonly property bool takesBack: true
    property string heading
    property int headingSize: 27
    property string hint
    property string iconName
    property int fieldInputHints: Qt.ImhNone
    property int buttonGap: 20
    property string buttonLabel
    signal activated

    function backToSignIn() {
        Navigator.replace("SignIn")
    }

    // At once, not when the page's entry ends: what is typed meanwhile goes into the field.
    Component.onCompleted: field.forceActiveFocus()

    Shortcut {
        sequences: ["Esc", "Alt+Left"]
        enabled: form.StackView.status === StackView.Active
        onActivated: form.backToSignIn()
    }


    PageScroller {
        anchors.fill: parent

        ColumnLayout {
            width: parent.width
            spacing: 0

            // The animation spans the window's width as far as 45 % of its height allows,
            // so that the form below stays in view.
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(form.height * 0.45, width * 0.75)

                LottieAnimation {
                    anchors.centerIn: parent
                    width: implicitWidth
                    height: implicitHeight
                    scale: implicitWidth > 0 ? Math.min(parent.width / implicitWidth, parent.height / implicitHeight) : 1
                    source: "qrc:/assets/Data/dataSignin2.json"
                    loops: LottieAnimation.Infinite
                    autoPlay: true
                }
            }

            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: form.heading
                color: "black"
                font.pixelSize: form.headingSize
                font.weight: Font.DemiBold
            }

            TextField {
                id: field
                objectName: "verifyField"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                Layout.preferredWidth: 340
                Layout.preferredHeight: 40
                placeholderText: form.hint
                inputMethodHints: form.fieldInputHints
                leftPadding: 44
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                focus: true
                Accessible.name: form.hint
                onAccepted: form.activated()
                // The field may keep Esc and Alt+Left for itself as editing keys: here they
                // go back to the sign-in form.
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Escape || (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier))) {
                        form.backToSignIn()
                        event.accepted = true
                    }
                }

                background: Rectangle {
                    color: "white"
                    radius: 7
                    border.color: "black"
                    border.width: 2

                    Icon {
                        name: form.iconName
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: form.buttonGap
                Layout.bottomMargin: 24
                implicitWidth: label.implicitWidth + 64
                implicitHeight: 44
                radius: 10
                // Lighter under the pointer while it is over the label, the part that acts.
                color: labelHover.hovered ? "#424242" : "black"

                FocusMark {
                    control: label
                    radius: 12
                }

                Label {
                    id: label
                    objectName: "verifyButtonLabel"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: form.buttonLabel
                    color: "white"
                    font.pixelSize: 16
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Keys.onReturnPressed: form.activated()
                    Keys.onEnterPressed: form.activated()
                    Keys.onSpacePressed: form.activated()

                    TapHandler {
                        onTapped: form.activated()
                    }
                    HoverHandler {
                        id: labelHover
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }
        }
    }

    AppBarButton {
        objectName: "backToSignIn"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 4
        iconName: "arrow_back"
        iconColor: "black"
        tip: qsTr("Back")
        onClicked: form.backToSignIn()
    }
}
