import QtQuick
import QtQuick.Controls

// A circular score ring, 160 by 160 with a stroke of 12: a pale track, the arc filled to
// `fraction` (0 to 1) from the top, clockwise; the figure and a label inside.
Item {
    id: ring
    property real fraction
    property color color
    property string figure
    property string label

    implicitWidth: 160
    implicitHeight: 160
    Accessible.role: Accessible.ProgressBar
    Accessible.name: figure + " " + label

    onFractionChanged: arc.requestPaint()
    onColorChanged: arc.requestPaint()

    Canvas {
        id: arc
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = (Math.min(width, height) - 12) / 2
            ctx.lineWidth = 12
            ctx.lineCap = "round"
            ctx.strokeStyle = Qt.rgba(ring.color.r, ring.color.g, ring.color.b, 0.15)
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            if (ring.fraction > 0) {
                ctx.strokeStyle = ring.color
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * ring.fraction)
                ctx.stroke()
            }
        }
    }

    Column {
        anchors.centerIn: parent

        Label {
            objectName: "scoreFigure"
            anchors.horizontalCenter: parent.horizontalCenter
            text: ring.figure
            color: "black"
            font.pixelSize: 36
            font.bold: true
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: ring.label
            color: ring.color
            font.pixelSize: 15
            font.bold: true
        }
    }
}
