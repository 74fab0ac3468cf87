pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kestrune

// One PDF from the local disk: a loading view, a failure view, the password of a locked
// document, or the pages in a viewer that scrolls and zooms.
Page {
    id: page
    property string path

    background: Rectangle {
        color: "#424242"
    }

    header: AppBar {
        title: qsTr("Document")
        back: true
    }

    PDFScreenState {
        id: screen
        path: page.path
    }

    Label {
        objectName: "pdfNoFile"
        anchors.centerIn: parent
        visible: screen.view === PDFScreenState.NoFile
        text: qsTr("No PDF file specified")
        color: "white"
    }

    Column {
        objectName: "pdfLoading"
        anchors.centerIn: parent
        visible: screen.view === PDFScreenState.Loading
        spacing: 12
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Label {
            text: qsTr("Loading PDF...")
            color: "white"
        }
    }

    Column {
        objectName: "pdfFailed"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: screen.view === PDFScreenState.Failed
        spacing: 8
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            color: "red"
            size: 48
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Failed to load PDF")
            color: "white"
        }
        Label {
            objectName: "pdfFailure"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.failure
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 12
        }
    }

    // A locked document: its password, then "Open" (or Enter).
    Column {
        objectName: "pdfPassword"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: screen.view === PDFScreenState.Password
        spacing: 12
        onVisibleChanged: if (visible) {
            passwordField.clear()
            passwordField.forceActiveFocus()
        }

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lock"
            color: "white"
            size: 48
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: screen.passwordRefused ? qsTr("That password did not open the document. Try again.") : qsTr("This document is protected by a password.")
            color: "white"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        StyledTextField {
            id: passwordField
            objectName: "pdfPasswordField"
            width: parent.width
            hint: qsTr("Password")
            iconName: "password"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: screen.openWithPassword(text)
        }
        DialogButton {
            objectName: "pdfOpen"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Open")
            fill: StyleConfig.blueAccent
            textColor: "white"
            onClicked: screen.openWithPassword(passwordField.text)
        }
    }

    // The pages one under the other. Ctrl+wheel, Ctrl+plus and Ctrl+minus zoom; the
    // arrows and Page Up/Down scroll; a zoomed page pans by dragging.
    ListView {
        id: pages
        objectName: "pdfPages"
        property real zoom: 1
        readonly property real pageWidth: Math.max(100, (width - 32) * zoom)

        anchors.fill: parent
        visible: screen.view === PDFScreenState.Ready
        focus: visible
        clip: true
        spacing: 12
        topMargin: 16
        bottomMargin: 16
        contentWidth: pageWidth + 32
        flickableDirection: Flickable.AutoFlickIfNeeded
        model: screen.pageCount
        Accessible.role: Accessible.Document
        Accessible.name: qsTr("Document")
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}

        function zoomBy(factor: real) {
            zoom = Math.max(0.25, Math.min(5, zoom * factor))
        }

        Keys.onUpPressed: flick(0, 800)
        Keys.onDownPressed: flick(0, -800)
        Keys.onPressed: event => {
            if (event.modifiers & Qt.ControlModifier && (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal)) {
                zoomBy(1.25)
                event.accepted = true
            } else if (event.modifiers & Qt.ControlModifier && event.key === Qt.Key_Minus) {
                zoomBy(0.8)
                event.accepted = true
            } else if (event.key === Qt.Key_PageDown) {
                contentY = Math.min(contentY + height, Math.max(0, contentHeight - height))
                event.accepted = true
            } else if (event.key === Qt.Key_PageUp) {
                contentY = Math.max(contentY - height, -topMargin)
                event.accepted = true
            }
        }

        WheelHandler {
            acceptedModifiers: Qt.ControlModifier
            onWheel: event => pages.zoomBy(event.angleDelta.y > 0 ? 1.1 : 1 / 1.1)
        }

        // White paper at once; the picture, drawn off the GUI thread at the width shown,
        // when it is ready. A zoom asks for a new one and shows the paper meanwhile.
        delegate: Rectangle {
            id: pageItem
            required property int index
            readonly property size points: screen.pageSize(index)
            x: 16
            width: pages.pageWidth
            height: points.width > 0 ? pageItem.width * points.height / points.width : pageItem.width * 1.414
            color: "white"
            Accessible.ignored: true

            Image {
                anchors.fill: parent
                source: screen.pageSource(pageItem.index)
                sourceSize.width: Math.round(pageItem.width * Screen.devicePixelRatio)
            }
        }
    }
}
