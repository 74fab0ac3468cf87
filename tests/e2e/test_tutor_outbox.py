"""The tutor reached from an exam's wrong answer, and the tutor's outbox: a question asked
while the demo server plays offline waits ("Waiting to send"), outlives a restart of the
app, and goes out exactly once when the probe answers again."""

import time

from harness import EndToEndTest, main, wait_for

CHAT = "/v1/chat/completions"


class TutorOutboxEndToEnd(EndToEndTest):
    def test_a_wrong_answer_goes_to_the_tutor_box_unsent(self):
        with self.student("exam") as app:
            app.press("Mathematics")
            app.wait_until_shows("Available Tutorials", "Linear Equations")
            app.press("Linear Equations")
            app.wait_until_shows("Start your Exam")
            app.press("Start your Exam")
            app.press("START YOUR TEST", whole=True)
            app.wait_until_shows("5 remaining")
            # The seeded answers of this lesson are never the first choice: all five are wrong.
            for left in range(4, -1, -1):
                name = wait_for("a first choice", lambda: [n for n in app.names() if n.startswith("A. ")])[0]
                app.press(name)
                app.wait_until_shows(f"{left} remaining")
                time.sleep(0.6)  # past the guard against a double answer
            app.press("SUBMIT FOR RESULTS", whole=True)
            app.wait_until_shows("Exam Result", "Your wrong answers", "Ask Lumeno why")
            asked = self.server.received("POST", CHAT)

            app.wheel_into_view("Ask Lumeno why")
            app.press("Ask Lumeno why", whole=True)
            app.wait_until_shows("Lumeno - Live Teacher", "How can I help you today?")
            self.assertEqual(self.server.received_once_quiet("POST", CHAT), asked)
            app.key("ctrl+Return")
            app.wait_until_shows("I got this exam question wrong", "The right answer: ")
            wait_for("the answer", lambda: self.server.received("POST", CHAT) == asked + 1)

    def test_a_question_asked_offline_goes_once_when_the_network_returns(self):
        question = "How do I solve a quadratic equation?"
        with self.student("outbox") as app:
            app.press("Live Classes")
            app.wait_until_shows("Lumeno - Live Teacher", "How can I help you today?")
            before = self.server.received("POST", CHAT)
            self.server.set_offline(True)
            try:
                app.press("Ask Lumeno a question...")
                app.type(question)
                app.key("ctrl+Return")
                app.wait_until_shows(question, "Waiting to send", "Delete waiting question")
                self.assertEqual(self.server.received("POST", CHAT), before)
            except BaseException:
                self.server.set_offline(False)
                raise

        # Started again (still signed in): the question still waits, then goes once.
        with self.app("outbox") as app:
            try:
                app.wait_until_shows("Live Classes")
                app.press("Live Classes")
                app.wait_until_shows(question, "Waiting to send")
                self.assertEqual(self.server.received("POST", CHAT), before)
            finally:
                self.server.set_offline(False)
            app.wait_until_shows("Solving a quadratic equation", timeout=60.0)
            self.assertFalse(app.shows("Waiting to send"))
            self.assertEqual(self.server.received_once_quiet("POST", CHAT, quiet=3.0), before + 1)


if __name__ == "__main__":
    main()
