pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kestrune

// The conversation, newest message at the bottom. A new message scrolls into view with a
// short animation, once its bubble has its size. The list is a Tab stop: the arrows and
// Page Up/Down scroll it, Home goes back to the first message and End to the newest.
ListView {
    id: list
    objectName: "conversation"
    required property LiveTeacherAudioState tutor
    // The widest a bubble may be.
    property real bubbleWidth: width * 0.75

    // After the next frame, once the new bubble has its size.
    function scrollLater() {
        scrollTimer.restart();
    }

    model: tutor.messages
    clip: true
    // Row 0 is the newest message, drawn at the bottom.
    verticalLayoutDirection: ListView.BottomToTop
    spacing: 8
    topMargin: 12
    bottomMargin: 12
    reuseItems: true
    ScrollBar.vertical: ListScrollBar {}
    activeFocusOnTab: true
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Conversation")
    Keys.onPressed: event => {
        if (KeyboardScroll.byKey(list, event.key, event.modifiers)) {
            scrollAnimation.stop();
            event.accepted = true;
        }
    }

    TutorDeleteDialog {
        id: deleteDialog
        onConfirmed: waiting => list.tutor.deleteWaiting(waiting)
    }

    // On the list itself, not on its scrolling content.
    FocusMark {
        parent: list
        anchors.margins: 2
    }

    Timer {
        id: scrollTimer
        interval: 0
        onTriggered: {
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
    }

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
        required property bool waiting
        required property bool unconfirmed
        required property var outboxId

        width: list.width
        height: bubble.implicitHeight

        TutorBubble {
            id: bubble
            isUser: row.isUser
            hasText: row.hasText
            html: row.html
            hasImage: row.hasImage
            imageSource: row.imageSource
            waiting: row.waiting
            sending: row.waiting && row.outboxId === list.tutor.outboxSendingId
            unconfirmed: row.unconfirmed
            onDeleteRequested: deleteDialog.ask(row.outboxId)
            onSendRequested: list.tutor.sendAgain(row.outboxId)
            maxWidth: list.bubbleWidth
            width: implicitWidth
            height: implicitHeight
            x: row.isUser ? row.width - width - 12 : 12
        }
    }
}
