"""What the app keeps on disk, seen from outside: one app per profile, personal files that
only the user can read, and a saved video that outlives a damaged index."""

import os
import stat
import subprocess

from harness import APP, EndToEndTest, main, wait_for


def environment_of(home):
    """The environment App.start gives the app in `home`: the same profile."""
    return dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"),
                XDG_RUNTIME_DIR=os.path.join(home, "runtime"))


class StoresEndToEnd(EndToEndTest):
    def test_a_second_start_hands_over_and_leaves_one_app(self):
        app = self.student("second-start")
        try:
            second = subprocess.run([APP], env=environment_of(app.home), capture_output=True, text=True,
                                    timeout=30)
            self.assertEqual(second.returncode, 0, second.stdout + second.stderr)
            self.assertIn("Kestrune is already running: its window was brought to the front", second.stdout)
            wait_for("the hand-over", lambda: "Another start handed over to this window" in app.console())
            self.assertIsNone(app.process.poll())
            self.assertTrue(app.shows("Mathematics"))
        finally:
            app.stop()

    def test_personal_files_are_the_users_alone(self):
        app = self.student("private")
        try:
            wait_for("the subjects in the cache", lambda: "Response cached successfully for /student/subject-list"
                     in app.console())
        finally:
            app.stop()
        opened = []
        for area in ("config", "cache", "data"):
            top = os.path.join(app.home, area, "Kestrune")
            for folder, folders, files in os.walk(top):
                for name in [folder] + [os.path.join(folder, file) for file in files]:
                    mode = os.lstat(name).st_mode
                    if not stat.S_ISLNK(mode) and mode & 0o077:
                        opened.append(f"{oct(mode & 0o777)} {name}")
        self.assertEqual(opened, [])

    def test_a_saved_video_outlives_a_damaged_index(self):
        video = "/media/videos/lesson-101.mp4"
        with self.student("damaged-index") as app:
            self.open_maths(app)
            app.press("Linear Equations")
            app.wait_until_shows("Video player", "Video options")
            app.press("Video options")
            app.press("Save Offline")
            wait_for("the saved video", lambda: "SUCCESS: Video saved is now available offline" in app.console(),
                     timeout=60)
        files = os.path.join(self.home_path("damaged-index"), "cache", "Kestrune", "kestrune-desktop", "files")
        for suffix in ("-wal", "-shm"):
            if os.path.exists(os.path.join(files, "index.sqlite" + suffix)):
                os.remove(os.path.join(files, "index.sqlite" + suffix))
        with open(os.path.join(files, "index.sqlite"), "wb") as index:
            index.write(b"\x5a" * 8192)

        # The index is made anew and takes the video back: still offered as saved.
        with self.app("damaged-index") as app:
            self.open_maths(app)
            self.assertIn("saved files taken back into the index", app.console())
            app.press("Linear Equations")
            app.wait_until_shows("Video player", "Video options")
            app.press("Video options")
            app.wait_until_shows("Delete offline video")
            app.key("Escape")

        # And it plays offline, from the copy.
        self.server.set_offline(True)
        self.addCleanup(self.server.set_offline, False)
        with self.app("damaged-index") as app:
            self.open_maths(app)
            fetched = self.server.received("GET", video)
            app.press("Linear Equations")
            app.wait_for_description("Video player", "Paused")
            self.assertEqual(self.server.received("GET", video), fetched)

    def open_maths(self, app):
        app.wait_until_shows("Mathematics")
        app.press("Mathematics")
        app.wait_until_shows("Available Tutorials", "Linear Equations")


if __name__ == "__main__":
    main()
