pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrune

// The "Live Classes" tab: a chat with the tutor Lumeno. Enter in the question box starts a
// new line; Ctrl+Enter sends. Ctrl+M starts or stops listening; Ctrl+. silences the voice.
Page {
    id: page
    background: Rectangle {
        color: TeacherTheme.background
    }

    LiveTeacherAudioState {
        id: tutor
        onImageSourceRequested: sourceSheet.open()
        onSnackBar: (text, milliseconds) => snack.show(text, milliseconds)
        onScrollToNewestRequested: scrollLater.restart()
        onInputTextChanged: {
            if (field.text !== tutor.inputText)
                field.text = tutor.inputText;
        }
    }
    property alias tutorState: tutor

    // The greeting waits for the first frame.
    Connections {
        id: firstFrame
        target: page.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false;
            tutor.firstFrameDrawn();
        }
    }
    Component.onCompleted: field.forceActiveFocus()
    // Out of view (another screen on top): listening ends and the voice stops.
    onVisibleChanged: {
        if (!visible)
            tutor.leaveScreen();
    }

    Shortcut {
        sequence: "Ctrl+M"
        onActivated: tutor.listen()
    }
    Shortcut {
        sequence: "Ctrl+."
        enabled: tutor.speaking
        onActivated: tutor.stopSpeaking()
    }

    // After the next frame, once the new bubble has its size.
    Timer {
        id: scrollLater
        interval: 0
        onTriggered: page.scrollToNewest()
    }

    function scrollToNewest() {
        const from = list.contentY;
        list.positionViewAtBeginning();
        const to = list.contentY;
        if (from === to)
            return;
        list.contentY = from;
        scrollAnimation.from = from;
        scrollAnimation.to = to;
        scrollAnimation.restart();
    }

    header: ToolBar {
        implicitHeight: 72
        Material.background: StyleConfig.appBar.background
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            spacing: 8

            Image {
                source: "qrc:/assets/Images/teacher.png"
                Layout.preferredWidth: 60
                Layout.preferredHeight: 60
                sourceSize.width: 120
                sourceSize.height: 120
                Accessible.ignored: true
            }
            Label {
                text: "Lumeno - Live Teacher"
                color: "white"
                font.pixelSize: 22
                font.weight: Font.DemiBold
                font.letterSpacing: 0.5
                elide: Text.ElideRight
                Layout.fillWidth: true
                Accessible.role: Accessible.TitleBar
                Accessible.name: text
            }
            AppBarButton {
                objectName: "stopSpeaking"
                visible: tutor.speaking
                iconName: "stop"
                iconColor: "red"
                tip: qsTr("Stop speaking")
                ToolTip.text: qsTr("Stop speaking (Ctrl+.)")
                onClicked: tutor.stopSpeaking()
            }
            ToolButton {
                id: mic
                objectName: "microphone"
                Accessible.name: tutor.listening ? qsTr("Stop listening") : qsTr("Speak a question")
                Accessible.role: Accessible.Button
                focusPolicy: Qt.StrongFocus
                ToolTip.text: Accessible.name + " (Ctrl+M)"
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 500
                Keys.onReturnPressed: tutor.listen()
                Keys.onEnterPressed: tutor.listen()
                onClicked: tutor.listen()
                scale: tutor.listening ? pulse.value : 1.0
                Layout.rightMargin: 8

                QtObject {
                    id: pulse
                    property real value: 1.0
                }
                SequentialAnimation {
                    running: tutor.listening
                    loops: Animation.Infinite
                    NumberAnimation {
                        target: pulse
                        property: "value"
                        from: 1.0
                        to: 1.3
                        duration: 1000
                        easing.type: Easing.InQuad
                    }
                    NumberAnimation {
                        target: pulse
                        property: "value"
                        from: 1.3
                        to: 1.0
                        duration: 1000
                        easing.type: Easing.InQuad
                    }
                }

                background: Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: tutor.listening ? Qt.rgba(1, 1, 1, 0.2) : "transparent"
                    border.width: mic.visualFocus ? 2 : (tutor.listening ? 0 : 1)
                    border.color: mic.visualFocus ? StyleConfig.amber : "white"
                }
                contentItem: Icon {
                    name: tutor.listening ? "mic" : "mic_none"
                    color: tutor.listening ? "red" : "white"
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Typing strip.
        Rectangle {
            objectName: "typingStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: tutor.waiting ? 40 : 0
            color: "white"
            clip: true
            Behavior on Layout.preferredHeight {
                NumberAnimation {
                    duration: 300
                }
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                spacing: 8
                BusyIndicator {
                    width: 20
                    height: 20
                    padding: 0
                    running: tutor.waiting
                    Material.accent: TeacherTheme.tutorBlue
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: qsTr("Lumeno is typing...")
                    font.italic: true
                    color: TeacherTheme.secondaryText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Empty state, seen only until the greeting arrives.
            Column {
                objectName: "emptyState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: tutor.messages.count === 0
                spacing: 12

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "school"
                    size: 80
                    color: Qt.rgba(0.102, 0.451, 0.91, 0.5)
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Welcome to Live Teacher")
                    color: TeacherTheme.tutorBlue
                    font.pixelSize: 22
                    font.bold: true
                }
                Label {
                    width: parent.width
                    text: qsTr("Ask any question to Lumeno, your digital teacher assistant")
                    color: "grey"
                    font.pixelSize: 16
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Start Speaking")
                    Material.background: TeacherTheme.tutorBlue
                    Material.foreground: "white"
                    font.pixelSize: 16
                    font.capitalization: Font.MixedCase
                    Accessible.name: text
                    Keys.onReturnPressed: tutor.listen()
                    Keys.onEnterPressed: tutor.listen()
                    onClicked: tutor.listen()
                }
            }

            ListView {
                id: list
                objectName: "conversation"
                anchors.fill: parent
                visible: tutor.messages.count > 0
                model: tutor.messages
                clip: true
                // Row 0 is the newest message, drawn at the bottom.
                verticalLayoutDirection: ListView.BottomToTop
                spacing: 8
                topMargin: 12
                bottomMargin: 12
                reuseItems: true
                ScrollBar.vertical: ListScrollBar {}

                NumberAnimation {
                    id: scrollAnimation
                    target: list
                    property: "contentY"
                    duration: 300
                    easing.type: Easing.OutQuad
                }

                delegate: Item {
                    id: row
                    required property bool isUser
                    required property bool hasText
                    required property string html
                    required property bool hasImage
                    required property string imageSource

                    width: list.width
                    height: bubble.implicitHeight

                    TutorBubble {
                        id: bubble
                        isUser: row.isUser
                        hasText: row.hasText
                        html: row.html
                        hasImage: row.hasImage
                        imageSource: row.imageSource
                        maxWidth: page.width * 0.75
                        width: implicitWidth
                        height: implicitHeight
                        x: row.isUser ? row.width - width - 12 : 12
                    }
                }
            }

            // Snack bar.
            Rectangle {
                id: snack
                objectName: "snackBar"
                property string text
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottomMargin: 12
                width: Math.min(parent.width - 24, snackText.implicitWidth + 32)
                height: snackText.implicitHeight + 24
                radius: 4
                color: "#323232"
                visible: false
                z: 2

                function show(message: string, milliseconds: int) {
                    text = message;
                    visible = true;
                    snackTimer.interval = milliseconds;
                    snackTimer.restart();
                }

                Label {
                    id: snackText
                    anchors.centerIn: parent
                    width: parent.width - 32
                    text: snack.text
                    textFormat: Text.PlainText
                    color: "white"
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Timer {
                    id: snackTimer
                    onTriggered: snack.visible = false
                }
            }
        }

        // Live transcription while listening.
        Rectangle {
            objectName: "liveTranscription"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: tutor.listening && tutor.recognisedText !== ""
            implicitHeight: transcript.implicitHeight + 24
            radius: 12
            color: "white"
            border.color: "#E0E0E0"

            Row {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Icon {
                    name: "mic"
                    size: 18
                    color: TeacherTheme.tutorBlue
                }
                Label {
                    id: transcript
                    width: Math.min(implicitWidth, page.width - 80)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: tutor.recognisedText
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.italic: true
                    wrapMode: Text.Wrap
                }
            }
        }

        // Input row.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: inputRow.implicitHeight + 16
            color: "white"

            Rectangle {
                width: parent.width
                height: 1
                color: "#1F000000"
            }

            RowLayout {
                id: inputRow
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: Math.max(48, scroller.implicitHeight + 8)
                    radius: 24
                    color: "#F5F5F5"
                    border.color: field.activeFocus ? TeacherTheme.tutorBlue : "#E0E0E0"

                    ScrollView {
                        id: scroller
                        anchors.left: parent.left
                        anchors.right: attach.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        // One to five lines, then it scrolls.
                        implicitHeight: Math.min(field.implicitHeight, 5 * metrics.lineSpacing + field.topPadding + field.bottomPadding)
                        height: implicitHeight

                        TextArea {
                            id: field
                            objectName: "questionField"
                            placeholderText: qsTr("Ask Lumeno a question...")
                            placeholderTextColor: "grey"
                            wrapMode: TextEdit.Wrap
                            selectByMouse: true
                            background: null
                            topPadding: 6
                            bottomPadding: 6
                            Accessible.name: placeholderText
                            onTextChanged: tutor.inputText = text
                            Keys.onPressed: event => {
                                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ControlModifier)) {
                                    tutor.sendText();
                                    event.accepted = true;
                                } else if (event.key === Qt.Key_Tab) {
                                    attach.forceActiveFocus(Qt.TabFocusReason);
                                    event.accepted = true;
                                }
                            }
                            FontMetrics {
                                id: metrics
                                font: field.font
                            }
                        }
                    }

                    AppBarButton {
                        id: attach
                        objectName: "attachButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "attach_file"
                        iconColor: TeacherTheme.secondaryText
                        tip: qsTr("Ask about a photo")
                        onClicked: tutor.pickImageWithQuery(field.text.trim())
                    }
                }

                AbstractButton {
                    id: send
                    objectName: "sendButton"
                    implicitWidth: 48
                    implicitHeight: 48
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: qsTr("Send")
                    Accessible.role: Accessible.Button
                    onClicked: tutor.sendText()
                    Keys.onReturnPressed: tutor.sendText()
                    Keys.onEnterPressed: tutor.sendText()
                    ToolTip.text: qsTr("Send (Ctrl+Enter)")
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.delay: 500

                    background: Rectangle {
                        radius: 24
                        border.width: send.visualFocus ? 2 : 0
                        border.color: TeacherTheme.bodyText
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop {
                                position: 0
                                color: TeacherTheme.tutorBlue
                            }
                            GradientStop {
                                position: 1
                                color: TeacherTheme.tutorBlueLight
                            }
                        }
                    }
                    contentItem: Icon {
                        name: "send"
                        size: 24
                        color: "white"
                    }
                }
            }
        }
    }

    // Image source sheet.
    BottomSheet {
        id: sourceSheet
        objectName: "imageSourceSheet"
        property bool chosen: false
        onAboutToShow: chosen = false
        onClosed: {
            if (!chosen)
                tutor.imageSourceDismissed();
        }

        Column {
            width: parent.width
            topPadding: 8
            bottomPadding: 8

            Repeater {
                model: [
                    {
                        "label": qsTr("Photo Library"),
                        "icon": "photo_library"
                    },
                    {
                        "label": qsTr("Camera"),
                        "icon": "photo_camera"
                    }
                ]
                delegate: ItemDelegate {
                    id: choice
                    required property int index
                    required property var modelData
                    width: parent ? parent.width : 0
                    text: modelData.label
                    Accessible.name: modelData.label
                    focus: index === 0
                    Keys.onReturnPressed: choice.clicked()
                    Keys.onEnterPressed: choice.clicked()
                    onClicked: {
                        sourceSheet.chosen = true;
                        sourceSheet.close();
                        tutor.getImage(index);
                    }
                    contentItem: Row {
                        spacing: 16
                        leftPadding: 8
                        Icon {
                            name: choice.modelData.icon
                            color: TeacherTheme.tutorBlue
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            text: choice.modelData.label
                            font.pixelSize: 16
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }

    // Shown for the upload; it cannot be dismissed: the upload's time-outs end it.
    Popup {
        id: processing
        objectName: "processingDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: tutor.processingImage
        padding: 24

        Row {
            spacing: 16
            BusyIndicator {
                running: processing.visible
                Material.accent: TeacherTheme.tutorBlue
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: qsTr("Processing image...")
                font.pixelSize: 16
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
