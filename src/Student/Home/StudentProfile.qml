pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kestrune

// The signed-in student's record: student, parent and enrolment, read-only.
Page {
    id: page

    header: AppBar {
        title: qsTr("Student Profile")
        showsCachedAge: true
        back: true

        StudentChrome {
            sheetColor: StyleConfig.purple
        }
    }

    StudentProfileState {
        id: profileState
    }

    Component.onCompleted: profileState.load()

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: profileState.profile.status === Fetch.Failed
        text: profileState.profile.error
        color: Qt.rgba(0, 0, 0, 0.45)
        font.pixelSize: 20
        font.bold: true
    }

    PageScroller {
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: content
            width: parent.width
            padding: 15
            spacing: 15

            Label {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                visible: profileState.profile.status !== Fetch.Finished && profileState.profile.status !== Fetch.Failed
                text: qsTr("Checking...")
                color: Qt.rgba(0, 0, 0, 0.45)
                font.pixelSize: 20
                font.bold: true
            }

            Repeater {
                model: profileState.profile.status === Fetch.Finished ? profileState.profile.value : []

                ProfileCard {
                    required property var modelData
                    width: content.width - 2 * content.padding
                    heading: modelData.heading
                    rows: modelData.rows
                }
            }
        }
    }
}
