"""The tutor with the keyboard only: the tab chosen with Enter, questions of two lines typed
(Enter starts the second line, Ctrl+Enter sends) and kept on two lines, and the
conversation scrolled back to its first message from the keyboard."""

import re

from harness import EndToEndTest, main, wait_for

CHAT = "/v1/chat/completions"
GREETING = "How can I help you today?"


class TutorKeysEndToEnd(EndToEndTest):
    @staticmethod
    def name_with(app, text):
        return next((name for name in app.names() if text in name), None)

    def test_questions_and_scrolling_by_keys(self):
        with self.student("keys-tutor") as app:
            app.choose("Live Classes")
            app.wait_until_shows("Lumeno - Live Teacher", GREETING)
            app.wait_for_focus("Ask Lumeno a question...")
            asked = self.server.received("POST", CHAT)
            for topic, answer in (("quadratic equation", "Solving a quadratic equation"),
                                  ("triangle", "Pythagoras' theorem"), ("circle area", "Area and circumference")):
                app.type(f"About the {topic}:")
                app.key("Return")
                app.type("how does it work?")
                app.key("ctrl+Return")
                app.wait_until_shows(answer)
                asked += 1
                wait_for("the answer", lambda: self.server.received("POST", CHAT) == asked)
            # The question's two lines stay two lines.
            self.assertTrue(any(re.search(r"About the circle area:[\n\u2028]how does it work\?", name)
                                for name in app.names()), app.names())

            # The newest at the bottom; the greeting scrolled away, and back with the keys.
            wait_for("the greeting to scroll away", lambda: not app.is_inside_window(
                self.name_with(app, GREETING) or GREETING))
            app.tab_to("Conversation")
            app.key("ctrl+Home")
            wait_for("the first message", lambda: app.is_inside_window(self.name_with(app, GREETING) or GREETING))
            app.key("ctrl+End")
            wait_for("the newest message", lambda: not app.is_inside_window(
                self.name_with(app, GREETING) or GREETING))
            # Page Up goes back a page at a time until the first message shows.
            for _ in range(10):
                if app.is_inside_window(self.name_with(app, GREETING) or GREETING):
                    break
                app.key("Prior")
            wait_for("the first message again", lambda: app.is_inside_window(
                self.name_with(app, GREETING) or GREETING))

    def test_a_waiting_question_is_deleted_only_when_confirmed(self):
        question = "What is a prime number?"
        with self.student("keys-outbox") as app:
            app.choose("Live Classes")
            app.wait_until_shows("Lumeno - Live Teacher", GREETING)
            before = self.server.received("POST", CHAT)
            self.server.set_offline(True)
            self.addCleanup(self.server.set_offline, False)
            app.wait_for_focus("Ask Lumeno a question...")
            app.type(question)
            app.key("ctrl+Return")
            app.wait_until_shows(question, "Waiting to send")
            # The first answer keeps it; only "Delete" throws it away.
            app.choose("Delete waiting question")
            app.wait_until_shows("Delete this question?")
            app.wait_for_focus("Keep")
            app.key("Return")
            wait_for("the dialog to close", lambda: not app.shows_now("Delete this question?"))
            self.assertTrue(app.shows(question, "Waiting to send"))
            app.choose("Delete waiting question")
            app.wait_until_shows("Delete this question?")
            app.tab_to("Delete")
            app.key("Return")
            wait_for("the dialog to close", lambda: not app.shows_now("Delete this question?"))
            # Deleted, it never goes out once the network is back: the next question is
            # the only one the tutor gets.
            self.server.set_offline(False)
            app.tab_to("Ask Lumeno a question...")
            app.type("About the triangle?")
            app.key("ctrl+Return")
            app.wait_until_shows("Pythagoras' theorem", timeout=60.0)
            self.assertEqual(self.server.received_once_quiet("POST", CHAT, quiet=3.0), before + 1)

if __name__ == "__main__":
    main()
