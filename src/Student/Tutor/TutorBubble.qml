pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Kestrune

// One message of the tutor chat: the tutor's header, the photo, the rendered text and "now";
// for a question waiting in the outbox, its mark and its delete button.
Item {
    id: bubble
    required property bool isUser
    property bool waiting: false
    // The waiting question is on its way: it can no longer be deleted.
    property bool sending: false
    // It went out once with no answer: it goes again only on the student's word.
    property bool unconfirmed: false
    signal deleteRequested
    signal sendRequested
    required property bool hasText
    required property string html
    required property bool hasImage
    required property string imageSource
    required property real maxWidth

    readonly property var decoration: TeacherTheme.bubbleDecoration(isUser)
    readonly property real padding: 12

    implicitWidth: Math.min(maxWidth, Math.max(header.implicitWidth, photo.visible ? 240 : 0, body.visible ? body.implicitWidth : 0, stamp.implicitWidth, waitingMark.visible ? waitingMark.implicitWidth : 0) + 2 * padding)
    implicitHeight: content.implicitHeight + 2 * padding

    // Shadow: black at 5%, spread 1, one pixel down.
    Rectangle {
        x: -bubble.decoration.shadowSpread
        y: -bubble.decoration.shadowSpread + bubble.decoration.shadowOffsetY
        width: parent.width + 2 * bubble.decoration.shadowSpread
        height: parent.height + 2 * bubble.decoration.shadowSpread
        radius: bubble.decoration.radius + bubble.decoration.shadowSpread
        color: bubble.decoration.shadowColor
    }
    Rectangle {
        anchors.fill: parent
        radius: bubble.decoration.radius
        color: bubble.decoration.color
    }
    // The speaker's small corner.
    Rectangle {
        width: bubble.decoration.radius
        height: bubble.decoration.radius
        anchors.bottom: parent.bottom
        x: bubble.isUser ? parent.width - width : 0
        radius: bubble.isUser ? bubble.decoration.bottomRightRadius : bubble.decoration.bottomLeftRadius
        color: bubble.decoration.color
    }

    Column {
        id: content
        x: bubble.padding
        y: bubble.padding
        width: bubble.width - 2 * bubble.padding
        spacing: 6

        Row {
            id: header
            visible: !bubble.isUser
            spacing: 6

            Image {
                source: "qrc:/assets/Images/teacher.png"
                width: 24
                height: 24
                sourceSize.width: 48
                sourceSize.height: 48
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: qsTr("Lumeno")
                textFormat: Text.PlainText
                color: TeacherTheme.tutorBlue
                font.bold: true
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Item {
            id: photo
            objectName: "messagePhoto"
            visible: bubble.hasImage
            width: parent.width
            height: visible ? (picture.status === Image.Ready ? picture.paintedHeight : 120) : 0

            Image {
                id: picture
                width: parent.width
                source: bubble.imageSource
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }

            // Bytes received, when the size is known; a spinner otherwise.
            Shape {
                visible: picture.status === Image.Loading && picture.progress > 0
                anchors.centerIn: parent
                width: 40
                height: 40
                ShapePath {
                    strokeColor: TeacherTheme.tutorBlue
                    strokeWidth: 4
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 20
                        centerY: 20
                        radiusX: 18
                        radiusY: 18
                        startAngle: -90
                        sweepAngle: 360 * picture.progress
                    }
                }
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: picture.status === Image.Loading && picture.progress === 0
                running: visible
            }

            Rectangle {
                id: failed
                objectName: "photoFailed"
                anchors.fill: parent
                visible: picture.status === Image.Error || bubble.imageSource === ""
                color: "#EEEEEE"

                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "broken_image"
                        color: "grey"
                    }
                    Label {
                        text: qsTr("Failed to load image")
                        color: "grey"
                    }
                }
            }
        }

        TextEdit {
            id: body
            objectName: "messageText"
            visible: bubble.hasText
            // A long answer fills the bubble anyway; not asking its width on one line spares
            // laying the whole text out twice on the GUI thread.
            width: bubble.html.length > 20000 ? parent.width : Math.min(implicitWidth, parent.width)
            // Reading TutorMath first installs the formula pictures the rich text names.
            text: TutorMath.installed ? bubble.html : ""
            textFormat: TextEdit.RichText
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            activeFocusOnPress: true
            wrapMode: TextEdit.Wrap
            color: TeacherTheme.bodyText
            selectionColor: TeacherTheme.tutorBlueLight
            font.pixelSize: 16
            Accessible.role: Accessible.StaticText
            Accessible.name: TutorMath.sourceText(body.textDocument, 0, body.length)

            // A copy gives formulas back as their TeX between dollars.
            function copySource() {
                if (body.selectionStart !== body.selectionEnd)
                    TutorMath.copySelection(body.textDocument, body.selectionStart, body.selectionEnd);
            }
            Keys.onShortcutOverride: event => event.accepted = event.matches(StandardKey.Copy)
            Keys.onPressed: event => {
                if (event.matches(StandardKey.Copy)) {
                    body.copySource();
                    event.accepted = true;
                }
            }
        }

        Label {
            id: stamp
            visible: !bubble.waiting
            text: qsTr("now")
            color: "grey"
            font.pixelSize: 11
            anchors.right: parent.right
        }

        TutorWaitingMark {
            id: waitingMark
            visible: bubble.waiting
            anchors.right: parent.right
            sending: bubble.sending
            unconfirmed: bubble.unconfirmed
            onDeleteRequested: bubble.deleteRequested()
            onSendRequested: bubble.sendRequested()
        }
    }
}
