import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The baseline: an empty Material window of the app's size.
ApplicationWindow {
    width: 1000
    height: 700
    visible: true
    Material.theme: Material.Light
}
