"""Renders the app's main screens for the software centre (packaging/screenshots/): the real
app against the demo school server on a private X display, driven through the same harness
as the end-to-end tests. Run it through scripts/screenshots.sh."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness import EndToEndTest, main, wait_for  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screenshots")


def capture(app, name):
    """The app's window at its default size (1000x700) as OUT/name.png, quantised so that
    the files stay small in the repository."""
    time.sleep(1.5)  # animations settle
    box = wait_for("the app's window", app.window_box)
    if (box.width, box.height) != (1000, 700):
        raise AssertionError(f"the window is {box.width}x{box.height}, not 1000x700")
    path = os.path.join(OUT, name + ".png")
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-draw_mouse", "0", "-video_size", "1000x700",
                    "-i", f"{os.environ['DISPLAY']}+{box.x},{box.y}", "-frames:v", "1", path], check=True)
    if shutil.which("pngquant"):
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--strip", "--quality", "70-95",
                        "--output", path, path], check=False)


class Screenshots(EndToEndTest):
    def test_main_screens(self):
        os.makedirs(OUT, exist_ok=True)
        with self.app("signed-out") as app:
            app.wait_until_shows("Sign in to Kestrune")
            capture(app, "sign-in")
        with self.student() as app:
            capture(app, "dashboard")
            app.press("Report")
            app.wait_until_shows("Performance Analysis", "Avg: 6.4")
            capture(app, "report")
            app.press("Live Classes")
            app.wait_until_shows("How can I help you today?")
            app.press("Ask Lumeno a question...")
            app.type("How do I solve a quadratic equation?")
            app.key("ctrl+Return")
            app.wait_until_shows("Solving a quadratic equation", "b^2 - 4ac")
            time.sleep(2)  # the formulas are drawn once the math engine has typeset them
            capture(app, "tutor")
            app.press("Subjects")
            app.wait_until_shows("Mathematics")
            app.press("Mathematics")
            app.wait_until_shows("Linear Equations")
            app.press("Linear Equations")
            app.wait_until_shows("Video player", "Start your Exam")
            app.press("Play video")
            app.wait_for_description("Video player", "Playing")
            capture(app, "tutorial")  # the demo video lasts 4 s: caught while it plays


if __name__ == "__main__":
    main()
