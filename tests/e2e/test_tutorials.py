"""The tutorials of a subject as a student uses them, with the mouse at the window's
default size: play a video from its card and from the picture, full screen and back, save
a long one offline while its progress shows, open both documents, and play the saved copy
offline after a restart. The keyboard's way through the player is a test of its own."""

import os
import re
import subprocess
import time

from harness import EndToEndTest, main, wait_for

LONG_VIDEO = "/throttled/videos/lesson-104-long.mp4"


class TutorialsEndToEnd(EndToEndTest):
    @staticmethod
    def shown_time(app):
        """The control bar's position and length in seconds, or None when not shown."""
        for name in app.names():
            time_text = re.fullmatch(r"(\d\d):(\d\d) / (\d\d):(\d\d)", name)
            if time_text:
                minutes, seconds, length_minutes, length_seconds = map(int, time_text.groups())
                return minutes * 60 + seconds, length_minutes * 60 + length_seconds
        return None

    @staticmethod
    def press_card(app, name):
        """Clicks the tutorial card named `name`, first turning the wheel over the list
        while the card is not drawn whole inside the window (the player leaves room for
        about three cards)."""
        app.wheel_into_view(name)
        app.press(name)

    def open_maths(self, app):
        app.wait_until_shows("Mathematics")
        app.press("Mathematics")
        app.wait_until_shows("Available Tutorials", "Linear Equations", "Working with Fractions")

    def test_play_full_screen_save_offline_and_open_a_document(self):
        with self.student() as app:
            self.open_maths(app)
            self.assertTrue(self.server.received("GET", "/crm/api/student/tutorials/1"))

            # A click on the card (its middle, away from the title) plays it: prepared and
            # waiting, with the exam bar and the card's options.
            app.press("Linear Equations")
            app.wait_until_shows("Video player", "Start your Exam", "Video options")
            app.wait_for_description("Video player", "Paused")
            self.assertTrue(self.server.received("GET", "/media/videos/lesson-101.mp4"))
            # The current card's play button plays it and then offers to pause it.
            app.press("Play video")
            app.wait_for_description("Video player", "Playing")
            app.wait_until_shows("Pause video")
            app.press("Pause video")
            app.wait_for_description("Video player", "Paused")
            app.wait_until_shows("Play video")
            # The large play button in the middle of the picture plays it.
            app.press("Video player")
            app.wait_for_description("Video player", "Playing")

            # The bar's full-screen button (the list and the exam bar go) and its exit
            # button; the same player goes on all along.
            app.press("Full screen")
            wait_for("the full-screen page", lambda: not app.shows_now("Start your Exam"))
            self.assertTrue(app.shows("Video player"))
            app.press("Exit full screen")
            app.wait_until_shows("Start your Exam", "Linear Equations")
            self.assertFalse("TypeError" in app.console())

            # The long video, saved offline on the slow route: the card shows the save's
            # progress until the notice comes; then the sheet offers to delete it.
            self.press_card(app, "Working with Fractions")
            # No exam bar for this one; its player is ready once it has read the slow route.
            wait_for("the long video to be current", lambda: not app.shows_now("Start your Exam"))
            wait_for("the long video's stream", lambda: self.server.received("GET", LONG_VIDEO))
            app.wait_for_description("Video player", "Paused")
            app.press("Video options")
            app.press("Save Offline")
            app.wait_until_shows("Saving offline")
            wait_for("the saved video", lambda: "SUCCESS: Video saved is now available offline" in app.console(),
                     timeout=120)
            self.assertTrue(self.server.received("GET", LONG_VIDEO))
            wait_for("the progress to go", lambda: not app.shows("Saving offline"))
            app.press("Video options")
            app.wait_until_shows("Delete offline video", "Video AID")
            app.key("Escape")
            wait_for("the sheet to close", lambda: not app.shows("Delete offline video"))

            # A document in the viewer, written into the app's own folder; the card is
            # chosen the way a screen reader does.
            app.activate("Linear Equations")
            app.wait_until_shows("Start your Exam")
            wait_for("its card to be current",
                     lambda: app.description("Linear Equations").startswith("Current tutorial"))
            # Its card is at the top of the list, scrolled away for the long video's.
            app.turn_wheel(4, turns=6)
            app.press("Video options")
            app.press("Video AID")
            wait_for("the document file", lambda: "Video AID file created: " in app.console())
            self.assertTrue(os.path.exists(os.path.join(self.home_path("student"), "Documents", "Kestrune",
                                                        "lesson-101-video-aid.pdf")))
            app.wait_until_shows("Document")
            wait_for("the pages", lambda: not app.shows("Loading PDF...") and not app.shows("Failed to load PDF"))

            # Back on the subject screen, the other document.
            app.press("Back")
            app.wait_until_shows("Start your Exam")
            app.press("Video options")
            app.press("Resource Guide")
            wait_for("the guide's file", lambda: "Resource Guide file created: " in app.console())
            self.assertTrue(os.path.exists(os.path.join(self.home_path("student"), "Documents", "Kestrune",
                                                        "lesson-101-resource-guide.pdf")))
            app.wait_until_shows("Document")
            wait_for("the pages", lambda: not app.shows("Loading PDF...") and not app.shows("Failed to load PDF"))

        # Offline after a restart: the saved copy plays, nothing is fetched.
        self.server.set_offline(True)
        self.addCleanup(self.server.set_offline, False)
        with self.app("student") as app:
            self.open_maths(app)
            videos = self.server.received("GET", LONG_VIDEO)
            self.press_card(app, "Working with Fractions")
            app.wait_until_shows("Video player")
            app.wait_for_description("Video player", "Paused")
            self.assertEqual(self.server.received("GET", LONG_VIDEO), videos)

    def test_the_player_from_the_keyboard(self):
        with self.student("keyboard") as app:
            self.open_maths(app)
            app.press("Linear Equations")
            app.wait_for_description("Video player", "Paused")
            # The picture has the keys once clicked: Space plays and pauses.
            app.press("Video player")
            app.wait_for_description("Video player", "Playing")
            app.key("space")
            app.wait_for_description("Video player", "Paused")
            # Right seeks 10 s at a time and stops at the end of the 4-second video (the
            # back end may stand on the last frame, a little before the end).
            app.key("Right", "Right")
            wait_for("the end of the video (it shows %s)" % (self.shown_time(app),),
                     lambda: self.shown_time(app) is not None
                     and 0 < self.shown_time(app)[1] - 1 <= self.shown_time(app)[0] <= self.shown_time(app)[1])
            self.assertFalse(app.shows("00:10"), "a seek went past the end")
            app.key("Left")
            app.wait_until_shows("00:00 / 00:04")
            # F goes full screen, Esc comes back.
            app.key("f")
            wait_for("the full-screen page", lambda: not app.shows_now("Start your Exam"))
            app.key("Escape")
            app.wait_until_shows("Start your Exam", "Linear Equations")


if __name__ == "__main__":
    main()
