"""Podcasts end to end: the real app against the demo school server, driven with the
mouse and keyboard and read back through the accessibility tree."""

import os
import shutil
import sys
import tempfile
import unittest

from harness import App, DemoServer, Desktop, wait_for

APP, SERVER, SEED = sys.argv[1:4]


class PodcastsEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kestrune-e2e-podcasts-")
        cls.desktop = Desktop().__enter__()
        cls.server = DemoServer(SERVER, SEED, os.path.join(cls.folder, "server"))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.desktop.__exit__(None, None, None)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_an_episode_plays_by_itself_and_again_offline(self):
        app = App(APP, os.path.join(self.folder, "student"), self.server).start()
        try:
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")
            app.type("student@kestrune.test")
            app.key("Tab")
            app.type("student123")
            app.key("Return")
            app.wait_until_shows("Podcasts", "Mathematics")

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

            app.press("Start your Exam")
            # Paused; the exam set-up opens over the episode, and back from it the episode
            # stays paused.
            app.wait_until_shows("Play")
            try:
                wait_for("the exam set-up", lambda: app.shows("Your test is ready"), timeout=5)
                app.press("Back")
            except AssertionError:
                pass  # a build without the exam screens
            app.wait_until_shows("Start your Exam", "Play")

            self.server.set_offline(True)
            app.press("Back")
            app.wait_until_shows("Science Talks")
            # Counted once the screen and its player are gone: a paused stream may still read ahead.
            downloads = self.server.received("GET", "/media/audio/episode-501.mp3")
            app.press("Science Talks")
            app.wait_until_shows("How Plants Make Food", "Available offline")
            app.wait_until_shows("00:02", timeout=40)
            self.assertEqual(self.server.received("GET", "/media/audio/episode-501.mp3"), downloads)
        finally:
            self.server.set_offline(False)
            app.stop()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
