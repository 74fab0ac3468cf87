pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Kestrune

// One subscription of the parent's dashboard: the child and grade, the membership period
// and status, and the payment. A click, Enter or Space opens the child's exam log.
Item {
    id: root
    property subscription card
    signal opened

    implicitHeight: column.implicitHeight + 24
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: card.childName + ", " + card.grade
    Keys.onReturnPressed: root.opened()
    Keys.onEnterPressed: root.opened()
    Keys.onSpacePressed: root.opened()

    Rectangle {
        id: shadow
        anchors.fill: face
        anchors.topMargin: 2
        anchors.bottomMargin: -3
        radius: 5
        color: Qt.rgba(0, 0, 0, 0.16)
    }

    // Blue accent, its lighter shade and blue accent again, from the top-right corner to
    // the bottom-left one, with rounded corners.
    Shape {
        id: face
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            readonly property real r: 5
            strokeWidth: root.activeFocus ? 2 : -1
            strokeColor: "white"
            fillGradient: LinearGradient {
                x1: face.width
                y1: 0
                x2: 0
                y2: face.height
                GradientStop { position: 0.0; color: "#448AFF" }
                GradientStop { position: 0.5; color: "#90CAF9" }
                GradientStop { position: 1.0; color: "#448AFF" }
            }
            startX: r
            startY: 0
            PathLine { x: face.width - 5; y: 0 }
            PathArc { x: face.width; y: 5; radiusX: 5; radiusY: 5 }
            PathLine { x: face.width; y: face.height - 5 }
            PathArc { x: face.width - 5; y: face.height; radiusX: 5; radiusY: 5 }
            PathLine { x: 5; y: face.height }
            PathArc { x: 0; y: face.height - 5; radiusX: 5; radiusY: 5 }
            PathLine { x: 0; y: 5 }
            PathArc { x: 5; y: 0; radiusX: 5; radiusY: 5 }
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.opened()
    }

    // Under the pointer the card lifts a little: its shadow deepens.
    states: State {
        when: pointer.containsMouse
        PropertyChanges {
            target: shadow
            color: Qt.rgba(0, 0, 0, 0.3)
            anchors.bottomMargin: -5
        }
    }

    // Dark, outside the card: the white line alone is faint on the light blue.
    FocusMark {
        border.color: "#1A237E"
        radius: 8
        shown: root.activeFocus
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 6

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: root.card.childName
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 18
                elide: Text.ElideRight
            }

            Label {
                text: root.card.grade
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.6)
        }

        CardRow {
            texts: [qsTr("Start Date"), qsTr("End Date"), qsTr("Status")]
            heading: true
        }

        CardRow {
            texts: [root.card.startDate, root.card.endDate, root.card.membershipStatus]
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.6)
        }

        CardRow {
            texts: [qsTr("Pay By"), qsTr("FEE"), qsTr("Status")]
            heading: true
        }

        CardRow {
            texts: [root.card.payBy, root.card.fee, root.card.paymentStatus]
        }
    }

    // Three cells spread across the card: headings in white capitals, values in a dim
    // dark colour (already in capitals).
    component CardRow: RowLayout {
        id: row
        property var texts: []
        property bool heading: false
        Layout.fillWidth: true

        Repeater {
            model: row.texts

            Label {
                required property string modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: modelData
                textFormat: Text.PlainText
                horizontalAlignment: index === 0 ? Text.AlignLeft : index === 1 ? Text.AlignHCenter : Text.AlignRight
                color: row.heading ? "white" : Qt.rgba(0, 0, 0, 0.6)
                font.capitalization: row.heading ? Font.AllUppercase : Font.MixedCase
                font.bold: row.heading
                elide: Text.ElideRight
            }
        }
    }
}
