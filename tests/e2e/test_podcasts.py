"""Podcasts end to end: the real app against the demo school server, driven with the
mouse at the window's default size (and, in a test of its own, the player with the
keyboard) and read back through the accessibility tree."""

import re
import subprocess

from harness import EndToEndTest, main, wait_for


class PodcastsEndToEnd(EndToEndTest):
    @staticmethod
    def times(app):
        """The player panel's position and length, as shown ("00:07", "00:15")."""
        shown = [name for name in app.names() if re.fullmatch(r"\d\d:\d\d", name)]
        return shown if len(shown) == 2 else ["?", "!"]

    def open_science_talks(self, app):
        app.wait_until_shows("Podcasts")
        app.press("Podcasts")
        app.wait_until_shows("Science Talks", "History Stories", "Podcast 2 Episodes")
        app.press("Science Talks")
        app.wait_until_shows("How Plants Make Food", "Why the Sky Is Blue", "Start your Exam")

    def test_an_episode_plays_by_itself_and_again_offline(self):
        with self.student() as app:
            app.wait_until_shows("Podcasts")

            app.press("Podcasts")
            app.wait_until_shows("Science Talks", "History Stories", "Podcast 2 Episodes")
            events = self.server.received("POST", "/crm/api/student/activity/add")
            app.press("Science Talks")
            app.wait_until_shows("How Plants Make Food", "Why the Sky Is Blue", "Start your Exam")
            # VIEW_SUBJECT and LISTEN_AUDIO, the first episode playing by itself.
            wait_for("the two events", lambda: self.server.received(
                "POST", "/crm/api/student/activity/add") >= events + 2)
            self.assertTrue(self.server.received("GET", "/media/audio/episode-501.mp3"))
            # The slider moves: the position passes two seconds.
            app.wait_until_shows("00:02", timeout=40)
            app.wait_until_shows("Pause")
            # Stored for offline play in the background.
            app.wait_until_shows("Available offline")

            # Paused, then +10 s until the end, which it does not pass.
            app.press("Pause")
            app.wait_until_shows("Play")
            for _ in range(3):
                app.press("Forward 10 seconds")
            wait_for("the position to stop at the end (it shows %s)" % self.times(app),
                     lambda: self.times(app)[0] == self.times(app)[1])
            app.press("Back 10 seconds")
            wait_for("the position to go back", lambda: self.times(app)[0] < self.times(app)[1])
            # Left at the end, the episode counts as heard and plays from the start next time
            # (left half-way, it would resume where it stopped).
            app.press("Forward 10 seconds")
            wait_for("the position to reach the end again (it shows %s)" % self.times(app),
                     lambda: self.times(app)[0] == self.times(app)[1])

            app.press("Start your Exam")
            # The exam set-up opens over the episode (the covered screen is not read: it may
            # or may not still be listed as showing); back from it the episode is paused.
            try:
                wait_for("the exam set-up", lambda: app.shows("Your test is ready"), timeout=5)
                app.press("Back")
            except AssertionError:
                pass  # a build without the exam screens
            app.wait_until_shows("Start your Exam", "Play")

            self.server.set_offline(True)
            self.addCleanup(self.server.set_offline, False)
            app.press("Back")
            app.wait_until_shows("Science Talks")
            # Counted once the screen is gone and its player has stopped asking: a paused
            # stream may still read ahead while it is torn down.
            downloads = self.server.received_once_quiet("GET", "/media/audio/episode-501.mp3")
            app.press("Science Talks")
            app.wait_until_shows("How Plants Make Food", "Available offline")
            app.wait_until_shows("00:02", timeout=40)
            self.assertEqual(self.server.received("GET", "/media/audio/episode-501.mp3"), downloads)

    def test_the_player_from_the_keyboard(self):
        with self.student("keyboard") as app:
            self.open_science_talks(app)
            app.wait_until_shows("00:01", "Pause", timeout=40)
            # Space pauses; Right skips 10 s at a time and stops at the end; Left goes back.
            app.key("space")
            app.wait_until_shows("Play")
            app.key("Right", "Right", "Right")
            wait_for("the position to stop at the end (it shows %s)" % self.times(app),
                     lambda: self.times(app)[0] == self.times(app)[1])
            app.key("Left")
            wait_for("the position to go back", lambda: self.times(app)[0] < self.times(app)[1])
            app.key("space")
            app.wait_until_shows("Pause")

    @staticmethod
    def mpris(*request):
        """What the desktop's media controls get from the app on the session bus."""
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.kestrune",
                               "/org/mpris/MediaPlayer2"] + list(request),
                              capture_output=True, text=True, timeout=10).stdout

    def playback_status(self):
        return self.mpris("org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player",
                          "string:PlaybackStatus")

    def test_the_first_episode_resumes_and_the_desktop_drives_it(self):
        with self.student("desktop") as app:
            self.open_science_talks(app)
            app.wait_until_shows("00:01", "Pause", timeout=40)
            # Left past ten seconds in, and the screen closed.
            app.press("Pause")
            app.wait_until_shows("Play")
            app.press("Forward 10 seconds")
            wait_for("the position past ten seconds (it shows %s)" % self.times(app),
                     lambda: "00:10" <= self.times(app)[0] < self.times(app)[1])
            left_at = self.times(app)[0]
            app.press("Back")
            app.wait_until_shows("Science Talks")

            # The first episode plays by itself again, from where its notice says.
            app.press("Science Talks")
            wait_for("the notice", lambda: any(name.startswith("Resuming at 00:1") for name in app.names()))
            notice = [name for name in app.names() if name.startswith("Resuming at ")][0]
            self.assertEqual(notice, "Resuming at " + left_at)
            wait_for("the position from the notice on (it shows %s)" % self.times(app),
                     lambda: self.times(app)[0] >= left_at)

            # The desktop's media controls see it playing, and pause it.
            wait_for("the player on the session bus", lambda: '"Playing"' in self.playback_status())
            self.mpris("org.mpris.MediaPlayer2.Player.PlayPause")
            app.wait_until_shows("Play")
            wait_for("the paused status", lambda: '"Paused"' in self.playback_status())
            # It leaves the bus with the screen.
            app.press("Back")
            app.wait_until_shows("Science Talks")
            wait_for("the player off the bus", lambda: "Paused" not in self.playback_status())


if __name__ == "__main__":
    main()
