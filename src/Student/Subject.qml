import QtQuick
import Kestrune

// The tutorials of one subject. For now the screen shows the subject's title only.
PlaceholderScreen {
    id: page
    required property course course

    header: AppBar {
        title: page.course.title
        back: true
    }
}
