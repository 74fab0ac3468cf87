"""The tutor's voice flow in the real app: recorded speech played as the microphone (a
PulseAudio pipe source) becomes a question, the demo server's speech-to-text and chat
stand-ins answer it, the answer is read aloud into a null sink and the stop-speaking button
silences it."""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from harness import App, DemoServer, Desktop, wait_for

APP, SERVER, SEED = sys.argv[1:4]
RECORDING = "/usr/share/pocketsphinx/test/data/goforward.raw"  # "go forward ten meters"


class SoundServer:
    """PulseAudio in a private folder: a pipe source as the default microphone and a null
    sink as the speakers."""

    def __init__(self, folder):
        self.runtime = os.path.join(folder, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.fifo = os.path.join(folder, "microphone")
        socket = os.path.join(self.runtime, "pulse", "native")
        script = os.path.join(folder, "sound.pa")
        with open(script, "w") as file:
            file.write("load-module module-null-sink sink_name=speakers\n"
                       f"load-module module-pipe-source source_name=microphone file={self.fifo} "
                       "format=s16le rate=16000 channels=1\n"
                       f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n"
                       "set-default-source microphone\n"
                       "set-default-sink speakers\n")
        env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=self.runtime)
        env.pop("PULSE_SERVER", None)
        self.process = subprocess.Popen(["pulseaudio", "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
                                         "--log-level=error"], env=env)
        wait_for("the sound server", lambda: os.path.exists(socket) and os.path.exists(self.fifo))
        self.address = "unix:" + socket
        # The pipe source reads only once a writer has it open: keep one open for its life.
        # Never blocking: sound nobody takes any more is dropped, as a microphone would.
        self.writer = os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK)

    def say(self, pcm, quiet_seconds):
        """Plays 16 kHz mono sound into the microphone in real time, then quiet."""
        quiet = b"\x01\x00\xff\xff" * (16000 * quiet_seconds // 2)
        data = pcm + quiet
        piece = 3200  # 100 ms
        for start in range(0, len(data), piece):
            try:
                os.write(self.writer, data[start:start + piece])
            except BlockingIOError:
                pass
            time.sleep(0.1)

    def stop(self):
        os.close(self.writer)
        self.process.terminate()
        self.process.wait(10)


@unittest.skipUnless(shutil.which("pulseaudio") and os.path.exists(RECORDING),
                     "pulseaudio or pocketsphinx-testdata missing (scripts/install-deps.sh)")
class TutorVoiceEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kestrune-e2e-voice-")
        cls.desktop = Desktop().__enter__()
        cls.server = DemoServer(SERVER, SEED, os.path.join(cls.folder, "server"))
        cls.sound = SoundServer(os.path.join(cls.folder, "sound"))

    @classmethod
    def tearDownClass(cls):
        cls.sound.stop()
        cls.server.stop()
        cls.desktop.__exit__(None, None, None)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_spoken_question_is_answered_and_read_aloud(self):
        home = os.path.join(self.folder, "student")
        app = App(APP, home, self.server)
        with open(os.path.join(home, "config", "Kestrune", "kestrune-desktop", "settings.ini"), "a") as file:
            file.write(f"transcriptionUrl={self.server.origin}/v1/audio/transcriptions\n")
        os.environ["PULSE_SERVER"] = self.sound.address
        app.start()
        try:
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")
            app.type("student@kestrune.test")
            app.key("Tab")
            app.type("student123")
            app.key("Return")
            app.wait_until_shows("Live Classes")
            app.press("Live Classes")
            app.wait_until_shows("Lumeno - Live Teacher", "How can I help you today?")
            app.press("Speak a question")
            app.wait_until_shows("Stop listening")
            time.sleep(1.0)  # the microphone opens
            with open(RECORDING, "rb") as file:
                speech = file.read()
            speaker = threading.Thread(target=self.sound.say, args=(speech, 4))
            speaker.start()
            # The utterance, 2 s of quiet, the transcription stand-in's question, the answer.
            wait_for("the transcription request",
                     lambda: self.server.received("POST", "/v1/audio/transcriptions") == 1, timeout=60)
            wait_for("the chat request", lambda: self.server.received("POST", "/v1/chat/completions") == 1,
                     timeout=30)
            app.wait_until_shows("Speak a question")  # listening is over
            app.wait_until_shows("Stop speaking", timeout=30)  # the answer is being read
            # The stop-speaking shortcut (the button's own click is covered by the screen
            # tests): the voice and its button go.
            app.key("ctrl+period")
            wait_for("the voice to stop", lambda: not app.shows("Stop speaking"), timeout=10)
            speaker.join(30)
            self.assertEqual(self.server.received("POST", "/v1/chat/completions"), 1)
        finally:
            app.stop()
            os.environ.pop("PULSE_SERVER", None)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
