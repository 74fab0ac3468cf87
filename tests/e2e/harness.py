"""End-to-end harness: the real app binary against the demo school server, on a private
X display and session bus, driven with the mouse and the keyboard (xdotool) and read back
through the accessibility tree (AT-SPI), as an assistive tool would see it."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# Each test_NAME.py is started as: python3 test_NAME.py APP_BINARY SERVER_BINARY SEED_JSON
APP, SERVER, SEED = (sys.argv[1:4] + [""] * 3)[:3]


def wait_for(what, predicate, timeout=30.0, interval=0.2):
    """Polls predicate until it returns something truthy; fails with `what` on time-out."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what}")


class Desktop:
    """A private Xvfb display, session bus and accessibility bus for one test run."""

    def __init__(self):
        self.processes = []

    def __enter__(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                                 "-noreset"],
                                pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        self.processes.append(xvfb)
        if not display:
            raise AssertionError(f"Xvfb did not start (exit {xvfb.poll()})")
        # The number comes once the server is up; make sure it takes connections before an
        # app tries (an app that cannot reach its display aborts at start-up). -noreset: by
        # default the server resets when its last client leaves (the accessibility bus
        # launcher, or this probe), and an app that connects meanwhile is turned away.
        wait_for("the X display", lambda: xvfb.poll() is None and self._accepts(display), timeout=10)
        os.environ["DISPLAY"] = ":" + display

        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True).stdout.split()
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.bus_pid = int(bus[1])
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(launcher)
        time.sleep(1.0)
        return self

    @staticmethod
    def _accepts(display):
        import socket
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(f"/tmp/.X11-unix/X{display}")
                return True
            except OSError:
                return False

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        try:
            os.kill(self.bus_pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


class DemoServer:
    """The demo school server on a free loopback port, its request log collected."""

    def __init__(self, binary, seed, folder):
        self.lines = []
        self.process = subprocess.Popen([binary, "--port", "0", "--data", folder, "--seed", seed],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        first = self.process.stdout.readline()
        match = re.match(r"LISTENING (\d+)", first)
        if not match:
            raise AssertionError(f"demo server did not start: {first!r}")
        self.origin = f"http://127.0.0.1:{match.group(1)}"
        threading.Thread(target=self._collect, daemon=True).start()

    def _collect(self):
        for line in self.process.stdout:
            self.lines.append(line.strip())

    def set_offline(self, offline):
        """Makes the connectivity probe page fail (offline) or answer again."""
        import urllib.request
        request = urllib.request.Request(f"{self.origin}/admin/offline?on={int(offline)}", data=b"", method="POST")
        urllib.request.urlopen(request, timeout=5).close()

    def received(self, method, path):
        """How many requests `METHOD path` the server has logged."""
        return sum(1 for line in self.lines if line.startswith(f"{method} {path} "))

    def received_once_quiet(self, method, path, quiet=1.5):
        """How many requests `METHOD path` the server has logged once none has come for
        `quiet` seconds: a screen may still be asking when it first shows."""
        count = self.received(method, path)
        deadline = time.monotonic() + quiet
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.received(method, path)
            if now != count:
                count = now
                deadline = time.monotonic() + quiet
        return count

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class App:
    """The real app binary with a home of its own (settings, caches, credentials)."""

    def __init__(self, binary, home, server, with_settings=True):
        self.binary = binary
        self.home = home
        self.process = None
        self.settings = os.path.join(home, "config", "Kestrune", "kestrune-desktop", "settings.ini")
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        if not with_settings:
            return
        with open(self.settings, "w") as file:
            file.write("[General]\n"
                       f"baseUrl={server.origin}/crm/api\n"
                       f"imageUploadUrl={server.origin}/crm/api/upload_temp_image\n"
                       f"connectivityProbeUrl={server.origin}/probe\n"
                       "chatApiKey=e2e-key\n"
                       f"chatCompletionsUrl={server.origin}/v1/chat/completions\n")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_CACHE_HOME=os.path.join(self.home, "cache"), XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_RUNTIME_DIR=os.path.join(self.home, "runtime"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        self.log = open(os.path.join(self.home, "app.log"), "a")
        self.process = subprocess.Popen([self.binary], env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.accessible = wait_for("the app on the accessibility bus", self._find_application)
        # No window manager runs here: keyboard input goes to the window under the pointer.
        subprocess.run(["xdotool", "mousemove", "640", "450"], check=True)
        return self

    def _find_application(self):
        import pyatspi  # imported late: it connects to the bus set up by Desktop
        if self.process.poll() is not None:
            self.log.flush()
            tail = "\n".join(self.console().splitlines()[-20:])
            raise AssertionError(f"the app exited with {self.process.returncode}; it printed last:\n{tail}")
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == self.process.pid:
                return application
        return None

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.log.close()

    def console(self):
        """What the app has printed so far (its notices and diagnostics)."""
        with open(os.path.join(self.home, "app.log")) as file:
            return file.read()

    def sign_in(self, email, password):
        """Signs in from the sign-in screen with the keyboard."""
        self.wait_until_shows("Enter Your Email or ID", "SIGN IN")
        self.type(email)
        self.key("Tab")
        self.type(password)
        self.key("Return")
        return self

    def _showing(self, name):
        """The first on-screen accessible named exactly `name`, or None."""
        import pyatspi

        def walk(node, depth=0):
            if node is None or depth > 60:
                return None
            try:
                if depth > 1 and not node.getState().contains(pyatspi.STATE_SHOWING):
                    return None
                if node.name == name:
                    return node
                for index in range(node.childCount):
                    found = walk(node.getChildAtIndex(index), depth + 1)
                    if found:
                        return found
            except Exception:  # the tree changes under us while screens come and go
                return None
            return None

        return walk(self.accessible)

    @staticmethod
    def _extents(node):
        """The box of `node` on the desktop."""
        import pyatspi
        try:
            component = node.queryComponent()
        except NotImplementedError:
            # A control first seen with an empty box (inside a hidden block) is listed
            # without a component; that list is kept by the client, so ask afresh.
            node.clearCache()
            component = node.queryComponent()
        return component.getExtents(pyatspi.DESKTOP_COORDS)

    def settled(self, name):
        """Waits until the on-screen control named `name` has stopped moving (sheets slide
        and dialogs grow in) and returns its box on the desktop."""
        import pyatspi

        def settled_box():
            # Found anew each time: a list that is built again replaces the control.
            node = wait_for(f"a control named {name!r}", lambda: self._showing(name))
            try:
                first = self._extents(node)
                time.sleep(0.15)
                second = self._extents(node)
            except Exception:  # gone between the look-up and the question
                return None
            same = (first.x, first.y, first.width, first.height) == (second.x, second.y, second.width, second.height)
            return second if same else None

        return wait_for(f"{name!r} to stop moving", settled_box)

    def window_box(self):
        """The box of the app's window on the desktop, or None when it has none yet."""
        import pyatspi
        for index in range(self.accessible.childCount):
            node = self.accessible.getChildAtIndex(index)
            if node is not None and node.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
                return self._extents(node)
        return None

    def turn_wheel(self, button, turns=1):
        """Turns the mouse wheel (button 5 down, 4 up) near the bottom middle of the window."""
        window = self.window_box()
        subprocess.run(["xdotool", "mousemove", str(window.x + window.width // 2), str(window.y + window.height - 60),
                        "click", "--repeat", str(turns), "--delay", "100", str(button)], check=True)
        time.sleep(0.3)

    def wheel_into_view(self, name, turns=12):
        """Turns the wheel down while the control named `name` is not drawn whole above the
        window's bottom edge, as a user scrolls to reach it."""
        for _ in range(turns):
            node = self._showing(name)
            window = self.window_box()
            if node is not None and window is not None:
                box = self._extents(node)
                if box.y + box.height <= window.y + window.height:
                    return
            self.turn_wheel(5)

    def press(self, name, whole=False):
        """Clicks the middle of the on-screen control named `name`, found through the
        accessibility tree. With `whole`, the control must first lie whole inside the
        window, as a user at the default window size sees it without scrolling."""
        box = self.settled(name)
        if whole:
            window = self.window_box()
            inside = window is not None and window.x <= box.x and window.y <= box.y \
                and box.x + box.width <= window.x + window.width and box.y + box.height <= window.y + window.height
            if not inside:
                where = (window.x, window.y, window.width, window.height) if window else None
                raise AssertionError(f"{name!r} at {(box.x, box.y, box.width, box.height)} is not whole inside "
                                     f"the window at {where}")
        subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                        "click", "1"], check=True)

    def description(self, name):
        """The accessible description of the on-screen control named `name` ("" when none
        is on screen)."""
        node = self._showing(name)
        try:
            return node.description if node is not None else ""
        except Exception:  # gone between the look-up and the question
            return ""

    def wait_for_description(self, name, description, timeout=30.0):
        wait_for(f"{name!r} to read {description!r} (it reads {self.description(name)!r})",
                 lambda: self.description(name) == description, timeout, interval=0.1)

    def refresh(self):
        """Forgets what the client keeps of the tree: a screen covered by a pushed one
        can otherwise still read as showing."""
        self.accessible.clearCache()

    def shows_now(self, *texts):
        """`shows`, read afresh."""
        self.refresh()
        return self.shows(*texts)

    def activate(self, name):
        """Presses the on-screen control named `name` as an assistive tool does: through
        its first accessible action, no pointer involved."""
        self.settled(name)
        node = self._showing(name)
        try:
            action = node.queryAction()
        except NotImplementedError:
            node.clearCache()
            action = node.queryAction()
        if not action.doAction(0):
            raise AssertionError(f"{name!r} refused its action")

    def names(self):
        """Every accessible name on screen, as a list of texts (hidden items left out)."""
        import pyatspi
        found = []

        def walk(node, depth=0):
            if node is None or depth > 60:
                return
            try:
                if depth > 1 and not node.getState().contains(pyatspi.STATE_SHOWING):
                    return
                if node.name:
                    found.append(node.name)
                for index in range(node.childCount):
                    walk(node.getChildAtIndex(index), depth + 1)
            except Exception:  # the tree changes under us while screens come and go
                pass

        walk(self.accessible)
        return found

    def shows(self, *texts):
        """True when every text is the whole of, or contained in, some accessible name."""
        names = self.names()
        return all(any(text.lower() in name.lower() for name in names) for text in texts)

    def wait_until_shows(self, *texts, timeout=30.0):
        wait_for(f"the window to show {texts} (it shows {self.names()[:40]})", lambda: self.shows(*texts), timeout)

    def focused(self):
        """The name of the on-screen control that has the keyboard focus ("" when none)."""
        import pyatspi

        def walk(node, depth=0):
            if node is None or depth > 60:
                return None
            try:
                state = node.getState()
                if depth > 1 and not state.contains(pyatspi.STATE_SHOWING):
                    return None
                # The screens and panels around the control are marked focused too: the
                # control is the deepest one.
                for index in range(node.childCount):
                    found = walk(node.getChildAtIndex(index), depth + 1)
                    if found:
                        return found
                if depth > 1 and state.contains(pyatspi.STATE_FOCUSED):
                    return node
            except Exception:  # the tree changes under us while screens come and go
                return None
            return None

        node = walk(self.accessible)
        try:
            return node.name if node is not None else ""
        except Exception:
            return ""

    def wait_for_focus(self, name, timeout=10.0):
        wait_for(f"the focus on {name!r} (it is on {self.focused()!r})", lambda: self.focused() == name, timeout,
                 interval=0.1)

    def tab_to(self, name, key="Tab", presses=40):
        """Presses Tab (or `key`) until the control named `name` (or one whose name
        `name` accepts, when it is a function) has the focus, as a keyboard user goes
        through a screen; returns the focused control's name."""
        wanted = name if callable(name) else (lambda focused: focused == name)
        for _ in range(presses):
            focused = self.focused()
            if wanted(focused):
                return focused
            self.key(key)
            time.sleep(0.15)
        return wait_for(f"the focus on {name!r} (it is on {self.focused()!r})",
                        lambda: wanted(self.focused()) and self.focused(), timeout=1.0)

    def choose(self, name):
        """Goes to the control `name` with Tab and presses Enter on it."""
        self.tab_to(name)
        self.key("Return")

    def text_of(self, name):
        """The text typed into the on-screen field named `name` ("" when none)."""
        node = self._showing(name)
        try:
            return node.queryText().getText(0, -1) if node is not None else ""
        except Exception:  # gone, or no text
            return ""

    def is_inside_window(self, name):
        """True when the on-screen control named `name` is drawn whole inside the window."""
        node = self._showing(name)
        window = self.window_box()
        if node is None or window is None:
            return False
        box = self._extents(node)
        return window.x <= box.x and window.y <= box.y and box.x + box.width <= window.x + window.width \
            and box.y + box.height <= window.y + window.height

    @staticmethod
    def type(text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)

    @staticmethod
    def key(*keys):
        subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


class EndToEndTest(unittest.TestCase):
    """A test class with one private desktop and one demo server for all its tests; each
    test starts the app in a home of its own (see `app`)."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kestrune-e2e-")
        cls.desktop = Desktop().__enter__()
        try:
            cls.server = DemoServer(SERVER, SEED, os.path.join(cls.folder, "server"))
        except BaseException:
            cls.desktop.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        if os.environ.get("KESTRUNE_E2E_SERVER_LOG"):  # for a look at what the server was asked
            print("\n".join(cls.server.lines), file=sys.stderr)
        cls.server.stop()
        cls.desktop.__exit__(None, None, None)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def home_path(self, name):
        return os.path.join(self.folder, name)

    def app(self, name, with_settings=True):
        """The app started in the home `name` (kept across restarts of the same name);
        use it in a `with` block so it is stopped whatever happens. Without settings the
        home has no settings file of its own, as on a first start."""
        return App(APP, self.home_path(name), self.server, with_settings).start()

    def student(self, name="student"):
        """The app in home `name`, the seeded student signed in, the subjects shown."""
        app = self.app(name)
        try:
            app.sign_in("student@kestrune.test", "student123")
            app.wait_until_shows("Subjects", "Mathematics")
        except BaseException:
            app.stop()
            raise
        return app

    @staticmethod
    def lesson_by_keys(app):
        """From the subjects, Mathematics and its lesson Linear Equations chosen with the
        keyboard, until the lesson is the current one with its exam bar."""
        app.choose("Mathematics")
        app.wait_until_shows("Available Tutorials", "Linear Equations")
        app.choose("Linear Equations")
        app.wait_until_shows("Video player", "Start your Exam", "Video options")
        wait_for("its card to be current",
                 lambda: app.description("Linear Equations").startswith("Current tutorial"))


def main():
    unittest.main(argv=sys.argv[:1], verbosity=2)
