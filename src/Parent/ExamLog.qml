pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// One child's exams, read only: a pass, fail or warning picture and two lines per exam.
Page {
    id: page
    objectName: "ExamLog"
    // The child's student id, as the dashboard's card holds it, and the child's name.
    property string studentId
    property string childName

    header: Column {
        AppBar {
            width: parent.width
            title: qsTr("Exam History")
            back: true
        }

        // Whose exams these are: a parent with several children sees it at once.
        Label {
            objectName: "childName"
            width: parent.width
            visible: page.childName !== ""
            text: page.childName
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.bold: true
            padding: 12
            leftPadding: 16
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
            background: Rectangle {
                color: "#EDE7F6"
            }
        }
    }

    ExamLogState {
        id: log
        studentId: page.studentId
    }

    Component.onCompleted: log.load()
    Keys.onEscapePressed: Navigator.pop()
    Keys.onBackPressed: Navigator.pop()

    CubeGridSpinner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 15
        visible: log.body === ExamLogState.Loading
    }

    Label {
        objectName: "failure"
        visible: log.body === ExamLogState.Failed
        text: log.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        width: parent.width
        padding: 8
    }

    Label {
        objectName: "noData"
        anchors.centerIn: parent
        visible: log.body === ExamLogState.NoData
        text: qsTr("NO DATA FOUND")
        font.pixelSize: 16
    }

    ListView {
        id: list
        objectName: "examRows"
        anchors.fill: parent
        visible: log.body === ExamLogState.Rows
        model: log.rows
        clip: true
        focus: true
        keyNavigationEnabled: true
        ScrollBar.vertical: ListScrollBar {}

        delegate: Item {
            id: row
            required property childExam modelData
            required property int index
            width: list.width
            implicitHeight: Math.max(picture.height, lines.implicitHeight) + 24
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.title + ". " + modelData.subtitle

            // The row the arrows reached.
            FocusMark {
                anchors.margins: 2
                radius: 4
                shown: row.ListView.isCurrentItem && list.activeFocus
            }

            Image {
                id: picture
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 65
                height: 65
                source: "qrc:/" + row.modelData.picture
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }

            ColumnLayout {
                id: lines
                anchors.left: picture.right
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Label {
                    Layout.fillWidth: true
                    text: row.modelData.title
                    textFormat: Text.PlainText
                    color: "black"
                    font.pixelSize: 16
                    wrapMode: Text.Wrap
                }

                Label {
                    Layout.fillWidth: true
                    text: row.modelData.subtitle
                    textFormat: Text.PlainText
                    color: "#616161"
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#E0E0E0"
                visible: row.index < list.count - 1
            }
        }
    }
}
