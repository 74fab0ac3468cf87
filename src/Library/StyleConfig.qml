pragma Singleton
import QtQuick

// The shared looks of the app, each defined once.
QtObject {
    readonly property string fontFamily: "PT Sans"
    readonly property color blueAccent: "#448AFF"
    readonly property color purple: "#9C27B0"
    readonly property color amber: "#FFC107"
    readonly property color orange: "#FF9800"

    // App bars: purple with a white title, 20 px bold, and white icons.
    readonly property var appBar: ({
            "background": "#9C27B0",
            "foreground": "white",
            "titleSize": 20
        })

    // Text fields of forms: icon before the text, no inner spacing, filled white,
    // blue accent when focused, fully rounded outline.
    readonly property var inputStyle: ({
            "fill": "white",
            "focusColor": "#448AFF",
            "outline": "#9E9E9E",
            "radius": 50
        })

    // The main action of a form: purple, purple outline, fully rounded, raised.
    readonly property var actionButtonStyle: ({
            "background": "#9C27B0",
            "outline": "#9C27B0",
            "outlineWidth": 1,
            "radius": 50,
            "elevation": 3
        })

    // The feedback form's send button: black, thin black outline, radius 10, raised.
    readonly property var feedbackButtonStyle: ({
            "background": "black",
            "outline": "black",
            "outlineWidth": 1,
            "radius": 10,
            "elevation": 3
        })
}
