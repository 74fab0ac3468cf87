"""Idle cost of a loaded subject dashboard: CPU seconds the app uses over 10 s of doing
nothing after the student's subjects are on screen. Anything but a value near zero
means something polls or an animation runs off screen."""

import os
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
from harness import App, DemoServer, Desktop  # noqa: E402

APP, SERVER, SEED = sys.argv[1:4]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    with tempfile.TemporaryDirectory(prefix="kestrune-idle-") as folder, Desktop():
        server = DemoServer(SERVER, SEED, os.path.join(folder, "server"))
        app = App(APP, os.path.join(folder, "home"), server).start()
        try:
            app.wait_until_shows("Enter Your Email or ID")
            app.type("student@kestrune.test")
            app.key("Tab")
            app.type("student123")
            app.key("Return")
            app.wait_until_shows("Mathematics")
            time.sleep(3)  # let the entry animations and the banner fade finish
            before = cpu_seconds(app.process.pid)
            time.sleep(10)
            used = cpu_seconds(app.process.pid) - before
            print(f"idle dashboard: {used:.2f} CPU seconds over 10 s ({used * 10:.1f} % of one core)")
        finally:
            app.stop()
            server.stop()


if __name__ == "__main__":
    main()
