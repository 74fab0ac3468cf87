pragma Singleton
import QtQuick

// Text styles of the tutorial screens.
QtObject {
    // Body text: medium grey, 14 px.
    readonly property var bodyStyle: ({
            "color": "#757575",
            "pixelSize": 14
        })
}
