"""Resident memory of the app as a student uses it: signed in, a tutorial video played, a
podcast episode played, one tutor answer with math, the report, then back on the subjects
tab. Prints the peak (VmHWM) and the final resident size (VmRSS, two minutes after the tutor
was left, when its math engine has been unloaded) against a blank Material window (bench_startup_blank) on the same display,
as ratios; the goal is at most 2x. Last, where the final size goes beyond the blank window's:
the mappings whose resident size grew most (anonymous memory, the heap, each library)."""

import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
from harness import App, DemoServer, Desktop, wait_for  # noqa: E402

APP, SERVER, SEED, BLANK = sys.argv[1:5]


def memory_kb(pid):
    """(VmRSS, VmHWM) of a process, in kB."""
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0])
    return values["VmRSS"], values["VmHWM"]


def resident_by_mapping(pid):
    """Resident kB of a process per mapped file, with "[anon]" for anonymous memory."""
    sizes = {}
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if not fields[0].endswith(":"):  # a mapping's first line: range, mode, offset, device, inode, path
                name = fields[5] if len(fields) > 5 else "[anon]"
            elif fields[0] == "Rss:":
                sizes[name] = sizes.get(name, 0) + int(fields[1])
    return sizes


def print_growth(final, blank, rows=12):
    """The mappings that grew most from the blank window to the app's final state."""
    growth = sorted(((final.get(k, 0) - blank.get(k, 0), k) for k in final), reverse=True)
    print("where the final size goes beyond the blank window's (MB resident, app against blank):")
    for grown, name in growth[:rows]:
        print(f"  {grown / 1024:+6.1f}  {final[name] / 1024:6.1f} against {blank.get(name, 0) / 1024:5.1f}  {name}")


def blank_window(folder):
    """The blank Material window at rest: (resident, peak, resident per mapping) in kB."""
    env = dict(os.environ, HOME=folder, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([BLANK, "--stay"], env=env, stdout=subprocess.PIPE, text=True)
    try:
        process.stdout.readline()  # its first frame
        time.sleep(3)
        return memory_kb(process.pid) + (resident_by_mapping(process.pid),)
    finally:
        process.terminate()
        process.wait(10)


def step(app, what):
    time.sleep(2)  # animations and late fetches settle
    rss, peak = memory_kb(app.process.pid)
    print(f"  {what:<40} {rss / 1024:7.1f} MB resident, peak so far {peak / 1024:7.1f} MB", flush=True)


def drive(app):
    app.sign_in("student@kestrune.test", "student123")
    app.wait_until_shows("Subjects", "Mathematics")
    step(app, "signed in, dashboard")

    app.press("Mathematics")
    app.wait_until_shows("Available Tutorials", "Linear Equations")
    app.press("Linear Equations")
    app.wait_for_description("Video player", "Paused")
    app.press("Play video")
    app.wait_for_description("Video player", "Playing")
    time.sleep(2)
    step(app, "tutorial video playing")
    app.press("Back")
    app.wait_until_shows("Mathematics")
    step(app, "subject screen closed")

    app.press("Podcasts")
    app.wait_until_shows("Science Talks")
    app.press("Science Talks")
    app.wait_until_shows("How Plants Make Food")
    app.wait_until_shows("00:02", timeout=40)
    step(app, "podcast episode playing")
    app.press("Back")
    app.wait_until_shows("Science Talks")

    app.press("Live Classes")
    app.wait_until_shows("Lumeno - Live Teacher", "How can I help you today?")
    app.press("Ask Lumeno a question...")
    app.type("How do I solve a quadratic equation?")
    app.key("ctrl+Return")
    app.wait_until_shows("Solving a quadratic equation", "b^2 - 4ac")
    step(app, "tutor answer with math")

    app.press("Report")
    app.wait_until_shows("Performance Analysis", "Avg: 6.4")
    step(app, "report")

    app.press("Subjects")
    app.wait_until_shows("Mathematics")
    left_tutor = time.monotonic()
    time.sleep(8)
    step(app, "back on the subjects tab, at rest")
    # The math engine is given back two minutes after the last chat closed.
    time.sleep(max(0, left_tutor + 130 - time.monotonic()))
    step(app, "two minutes later")
    return memory_kb(app.process.pid) + (resident_by_mapping(app.process.pid),)


def main():
    with tempfile.TemporaryDirectory(prefix="kestrune-memory-") as folder, Desktop():
        blank_rss, blank_peak, blank_maps = blank_window(os.path.join(folder, "blank"))
        print(f"blank Material window: {blank_rss / 1024:.1f} MB resident, peak {blank_peak / 1024:.1f} MB")
        server = DemoServer(SERVER, SEED, os.path.join(folder, "server"))
        app = App(APP, os.path.join(folder, "home"), server).start()
        try:
            final, peak, final_maps = drive(app)
        finally:
            app.stop()
            server.stop()
        print(f"app peak:  {peak / 1024:7.1f} MB  {peak / blank_peak:.2f}x the blank window's peak")
        print(f"app final: {final / 1024:7.1f} MB  {final / blank_rss:.2f}x the blank window at rest (goal <= 2x)")
        print_growth(final_maps, blank_maps)


if __name__ == "__main__":
    main()
