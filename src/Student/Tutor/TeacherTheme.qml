pragma Singleton
import QtQuick

// Looks of the tutor chat.
QtObject {
    readonly property color tutorBlue: "#1A73E8"
    readonly property color tutorBlueLight: "#4285F4"
    readonly property color secondaryText: "#5F6368"
    readonly property color bodyText: "#202124"
    readonly property color background: "#FAFAFA"

    // The decoration of one message bubble; `isUser` is true for the student's messages.
    // The smaller corner sits at the bottom on the speaker's side.
    function bubbleDecoration(isUser: bool): var {
        return {
            "color": isUser ? "#E8F5FE" : "#F8F9FA",
            "radius": 16,
            "bottomLeftRadius": isUser ? 16 : 4,
            "bottomRightRadius": isUser ? 4 : 16,
            "shadowColor": Qt.rgba(0, 0, 0, 0.05),
            "shadowBlur": 3,
            "shadowSpread": 1,
            "shadowOffsetY": 1
        };
    }
}
