import QtQuick
import QtQuick.Controls
import Kestrune

// The scrolling area of a page that may be taller than the window. Material keeps a
// scroll bar that is not shown in place, and a hidden bar still takes the clicks on its
// strip: the horizontal one lay along the window's bottom edge over the pages' last
// buttons. So the horizontal bar is not there at all (the content takes the width), and
// the vertical one is shown whenever the content is taller than the page, so that the
// page says it scrolls, and is not there otherwise. The scrolling keys that the focused
// control leaves move the page.
ScrollView {
    id: scroller
    Keys.onPressed: event => event.accepted = KeyboardScroll.byKey(scroller.contentItem, event.key, event.modifiers)
    contentWidth: availableWidth
    // The content keeps clear of the shown bar.
    rightPadding: ScrollBar.vertical.visible ? ScrollBar.vertical.width : 0

    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
    ScrollBar.vertical.policy: contentHeight > availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
}
