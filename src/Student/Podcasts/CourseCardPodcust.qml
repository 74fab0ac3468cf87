import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The card of one podcast subject: a diagonal gradient in the title's colour under a faint
// line pattern, the round subject badge, the title and the episode count. Pressing it
// (click, Space or Enter) emits clicked().
AbstractButton {
    id: card
    property course course

    padding: 16
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: row.implicitHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: course.title
    Accessible.description: course.subtitle
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    CourseCardPodcustState {
        id: looks
        title: card.course.title
    }

    // The title's colour, which the card opens its screen with.
    readonly property color baseColor: looks.color

    background: Item {
        implicitWidth: 200
        implicitHeight: 92

        // From the top left to the bottom right: the colour, then at 80 % and 90 %.
        Canvas {
            readonly property color base: card.baseColor

            anchors.fill: parent
            onBaseChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const context = getContext("2d")
                const gradient = context.createLinearGradient(0, 0, width, height)
                gradient.addColorStop(0, base)
                gradient.addColorStop(0.5, Qt.rgba(base.r, base.g, base.b, 0.8))
                gradient.addColorStop(1, Qt.rgba(base.r, base.g, base.b, 0.9))
                context.reset()
                context.fillStyle = gradient
                context.roundedRect(0, 0, width, height, 16, 16)
                context.fill()
            }
        }

        PatternPainter {
            anchors.fill: parent
            anchors.margins: 4
            opacity: 0.05
        }

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            visible: card.visualFocus
            border.width: 3
            border.color: StyleConfig.amber
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: card.padding
        spacing: 16

        SubjectIcon {
            title: card.course.title
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Label {
                Layout.fillWidth: true
                text: card.course.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 20
                font.bold: true
                font.capitalization: Font.AllUppercase
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            Label {
                Layout.fillWidth: true
                text: card.course.subtitle
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.9)
                elide: Text.ElideRight
            }
        }
    }
}
