pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrune

// The parent's home: one card per subscription of the parent's children. A card opens
// the child's exam log; the app bar enrols a further child and signs out.
Page {
    id: page
    objectName: "ParentDashboard"

    background: Rectangle {
        color: "#EDE7F6"
    }

    header: AppBar {
        title: qsTr("Dashboard")
        showsCachedAge: true

        Button {
            id: buyButton
            objectName: "buySubscription"
            text: qsTr("Buy Subscription")
            flat: true
            Layout.rightMargin: 4
            Accessible.name: text
            Keys.onReturnPressed: dashboard.buySubscription()
            Keys.onEnterPressed: dashboard.buySubscription()
            onClicked: dashboard.buySubscription()
            contentItem: Text {
                text: buyButton.text
                font: buyButton.font
                color: "black"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitHeight: 36
                radius: 4
                color: buyButton.down ? Qt.darker("#FFEB3B", 1.1) : "#FFEB3B"
                border.color: buyButton.visualFocus ? StyleConfig.blueAccent : "#616161"
                border.width: buyButton.visualFocus ? 2 : 1
            }
        }

        AppBarButton {
            objectName: "logout"
            iconName: "logout"
            tip: qsTr("log")
            onClicked: dashboard.logout()
        }
    }

    ParentDashboardState {
        id: dashboard
    }

    // Fetched when the dashboard is first shown and again on each return to it.
    StackView.onActivated: dashboard.load()
    Component.onCompleted: if (!StackView.view)
        dashboard.load()

    CubeGridSpinner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 15
        visible: dashboard.body === ParentDashboardState.Loading
    }

    Label {
        objectName: "failure"
        visible: dashboard.body === ParentDashboardState.Failed
        text: dashboard.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        width: parent.width
        padding: 8
    }

    Label {
        objectName: "noData"
        anchors.centerIn: parent
        visible: dashboard.body === ParentDashboardState.NoData
        text: qsTr("NO DATA FOUND")
        font.pixelSize: 16
    }

    ListView {
        id: list
        objectName: "subscriptionCards"
        anchors.fill: parent
        visible: dashboard.body === ParentDashboardState.Cards
        model: dashboard.cards
        topMargin: 10
        bottomMargin: 10
        spacing: 10
        clip: true
        ScrollBar.vertical: ListScrollBar {}

        delegate: SubscriptionCard {
            objectName: "subscriptionCard"
            required property subscription modelData
            required property int index
            width: list.width - 30
            x: 15
            card: modelData
            onActiveFocusChanged: if (activeFocus)
                list.positionViewAtIndex(index, ListView.Contain)
            onOpened: dashboard.examLog(modelData.studentId, modelData.childName)
        }
    }
}
