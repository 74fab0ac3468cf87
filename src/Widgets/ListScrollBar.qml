import QtQuick
import QtQuick.Controls

// The scroll bar of a list: shown whenever there is more than fits, and not there at all
// otherwise. Material keeps a bar that is not shown in place, where its strip would still
// take the clicks meant for the rows under it.
ScrollBar {
    policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
}
