"""The tutorials of a subject as a student uses them: play a video, full screen and
back, save it offline, play the saved copy offline after a restart, open a document."""

import os
import shutil
import sys
import tempfile
import unittest

from harness import App, DemoServer, Desktop, wait_for

APP, SERVER, SEED = sys.argv[1:4]


class TutorialsEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kestrune-e2e-")
        cls.desktop = Desktop().__enter__()
        cls.server = DemoServer(SERVER, SEED, os.path.join(cls.folder, "server"))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.desktop.__exit__(None, None, None)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def log(self, home):
        with open(os.path.join(home, "app.log")) as file:
            return file.read()

    def open_maths(self, app):
        app.wait_until_shows("Mathematics")
        app.press("Mathematics")
        app.wait_until_shows("Available Tutorials", "Linear Equations", "Quadratic Equations")

    def test_play_save_offline_and_open_a_document(self):
        home = os.path.join(self.folder, "student")
        app = App(APP, home, self.server).start()
        try:
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")
            app.type("student@kestrune.test")
            app.key("Tab")
            app.type("student123")
            app.key("Return")
            self.open_maths(app)
            self.assertTrue(self.server.received("GET", "/crm/api/student/tutorials/1"))

            app.press("Linear Equations")
            app.wait_until_shows("Video player", "Start your Exam", "Video options")
            app.press("Full screen")
            app.wait_until_shows("Exit full screen")
            app.key("Escape")
            wait_for("the windowed player", lambda: app.shows("Full screen") and not app.shows("Exit full screen"))

            app.press("Video options")
            app.press("Save Offline")
            wait_for("the saved video", lambda: "SUCCESS: Video saved is now available offline" in self.log(home))
            self.assertTrue(self.server.received("GET", "/media/videos/lesson-101.mp4"))

            app.press("Video options")
            app.wait_until_shows("Delete offline video", "Video AID")
            app.press("Video AID")
            app.wait_until_shows("Document")
            wait_for("the document file", lambda: "Video AID file created: " in self.log(home))
            self.assertTrue(os.path.exists(os.path.join(home, "Documents", "Kestrune", "lesson-101-video-aid.pdf")))
            wait_for("the pages", lambda: not app.shows("Loading PDF...") and not app.shows("Failed to load PDF"))
        finally:
            app.stop()

        self.server.set_offline(True)
        app = App(APP, home, self.server).start()
        try:
            self.open_maths(app)
            videos = self.server.received("GET", "/media/videos/lesson-101.mp4")
            app.press("Linear Equations")
            # The exam bar comes with the player, which is ready only with the saved copy.
            app.wait_until_shows("Video player", "Start your Exam")
            self.assertEqual(self.server.received("GET", "/media/videos/lesson-101.mp4"), videos)
        finally:
            self.server.set_offline(False)
            app.stop()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
