import QtQuick
import Kestrune

// The parent's home. Its subscriptions view is still to come; sign-in routes here already.
PlaceholderScreen {
    objectName: "ParentDashboard"
    heading: "Dashboard"
}
