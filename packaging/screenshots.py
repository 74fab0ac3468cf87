"""Renders the app's main screens for the software centre (packaging/screenshots/): the real
app against the demo school server on a private X display, driven through the same harness
as the end-to-end tests. Run it through scripts/screenshots.sh."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness import EndToEndTest, main  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screenshots")


def capture(name):
    """The app's window, 1000x700, as OUT/name.png."""
    time.sleep(1.5)  # animations settle
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "kestrune-desktop"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    geometry = dict(line.split("=") for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", window], check=True, capture_output=True,
        text=True).stdout.split())
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab",
                    "-video_size", f"{geometry['WIDTH']}x{geometry['HEIGHT']}",
                    "-i", f"{os.environ['DISPLAY']}+{geometry['X']},{geometry['Y']}",
                    "-frames:v", "1", os.path.join(OUT, name + ".png")], check=True)


class Screenshots(EndToEndTest):
    def test_main_screens(self):
        os.makedirs(OUT, exist_ok=True)
        with self.app("signed-out") as app:
            app.wait_until_shows("Sign in to Kestrune")
            capture("sign-in")
        with self.student() as app:
            capture("dashboard")
            app.press("Report")
            app.wait_until_shows("Performance Analysis", "Avg: 6.4")
            capture("report")
            app.press("Live Classes")
            app.wait_until_shows("How can I help you today?")
            app.press("Ask Lumeno a question...")
            app.type("How do I solve a quadratic equation?")
            app.key("ctrl+Return")
            app.wait_until_shows("Solving a quadratic equation", "b^2 - 4ac")
            capture("tutor")
            app.press("Subjects")
            app.wait_until_shows("Mathematics")
            app.press("Mathematics")
            app.wait_until_shows("Linear Equations")
            app.press("Linear Equations")
            app.wait_until_shows("Video player", "Start your Exam")
            time.sleep(3)  # a few seconds of the video
            capture("tutorial")


if __name__ == "__main__":
    main()
