"""Idle cost of the app at rest: CPU seconds it uses over 10 s of doing nothing, on a
loaded subject dashboard, on the tutor tab before any question, and on the tutor tab
after a question the chat service answered at once. Anything but a value near zero means
something polls or an animation never comes to rest."""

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


def measure(app, what):
    time.sleep(3)  # let the entry animations, fades and scrolling finish
    before = cpu_seconds(app.process.pid)
    time.sleep(10)
    used = cpu_seconds(app.process.pid) - before
    print(f"{what}: {used:.2f} CPU seconds over 10 s ({used * 10:.1f} % of one core)", flush=True)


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
            measure(app, "idle dashboard")
            app.press("Live Classes")
            app.wait_until_shows("Lumeno - Live Teacher", "How can I help you today?")
            measure(app, "idle tutor tab, before any question")
            app.press("Ask Lumeno a question...")
            app.type("How do I solve a quadratic equation?")
            app.key("ctrl+Return")
            app.wait_until_shows("Solving a quadratic equation")
            measure(app, "idle tutor tab, after an instant answer")
        finally:
            app.stop()
            server.stop()


if __name__ == "__main__":
    main()
