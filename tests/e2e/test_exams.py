"""Exams from the subject screen as a student takes them, at the default window size:
with the mouse, a playing tutorial, the exam set-up over it, the questions answered (one
looked at again with "Previous" and kept with "Next"), the hand-in, the result (whose back
keys do nothing), and back to the tutorial playing again; then the tutorial's exam history
from its options sheet, with the chart, the list and a detail sheet. The keyboard's way
through the same exam is a test of its own."""

import subprocess
import time

from harness import EndToEndTest, main, wait_for

CHOICES = ("A. ", "B. ", "C. ", "D. ", "E. ")


class ExamsEndToEnd(EndToEndTest):
    def play_linear_equations(self, app):
        app.press("Mathematics")
        app.wait_until_shows("Available Tutorials", "Linear Equations")
        app.press("Linear Equations")
        app.wait_until_shows("Start your Exam", "Video options")
        app.wait_for_description("Video player", "Paused")
        app.press("Video player")  # on the large play button in its middle
        app.wait_for_description("Video player", "Playing")

    def choices(self, app):
        return [name[:1] for name in app.names() if name.startswith(CHOICES)]

    def answer_all(self, app, choose, look_back):
        """Answers the five questions, each with A (D on the one without a C), through
        `choose(letter, name)`; after the second, `look_back()` goes back to it and on."""
        answered, saw_gap = 0, False
        while answered < 5:
            wait_for("the choices", lambda: self.choices(app))
            letters = self.choices(app)
            if "C" not in letters:
                # The question without a third choice keeps the letters: A, B, D.
                self.assertEqual(letters[:3], ["A", "B", "D"])
                saw_gap = True
                letter = "D"
            else:
                letter = "A"
            choose(letter, [n for n in app.names() if n.startswith(letter + ". ")][0])
            answered += 1
            app.wait_until_shows(f"{5 - answered} remaining")
            time.sleep(0.6)  # past the guard against a double answer
            if answered == 2:
                look_back()
        self.assertTrue(saw_gap)

    def test_an_exam_from_a_playing_tutorial_returns_to_it_playing(self):
        with self.student() as app:
            self.play_linear_equations(app)
            creates = self.server.received("POST", "/crm/api/student/exam/create")
            finishes = self.server.received("POST", "/crm/api/student/exam/finish")

            app.press("Start your Exam")
            app.wait_until_shows("Your test is ready!", "MATHEMATICS", "Select Exam Type: Tutorial Specific")
            app.press("START YOUR TEST", whole=True)
            app.wait_until_shows("5 remaining", "Question 1/5")
            self.assertEqual(self.server.received("POST", "/crm/api/student/exam/create"), creates + 1)

            def look_back():
                # "Previous" shows the second question again with its answer kept: nothing
                # more remains; "Next" goes on with it.
                app.press("Previous", whole=True)
                app.wait_until_shows("Question 2/5", "3 remaining")
                app.press("Next", whole=True)
                app.wait_until_shows("Question 3/5", "3 remaining")

            self.answer_all(app, lambda letter, name: app.press(name), look_back)

            app.press("SUBMIT FOR RESULTS", whole=True)
            app.wait_until_shows("Exam Result", "Total Questions: 5")
            self.assertEqual(self.server.received("POST", "/crm/api/student/exam/finish"), finishes + 1)

            # The back keys and the mouse's back button do nothing on the result: beneath it
            # lies the exam just handed in.
            app.settled("Exam Result")
            app.key("Escape", "alt+Left")
            subprocess.run(["xdotool", "click", "8"], check=True)
            time.sleep(1.0)
            self.assertTrue(app.shows_now("Exam Result", "CONTINUE YOUR STUDY"))
            self.assertEqual(self.server.received("POST", "/crm/api/student/exam/finish"), finishes + 1)

            # Back on the subject screen, the video plays again (read at once: the demo
            # lesson lasts four seconds).
            app.press("CONTINUE YOUR STUDY", whole=True)
            app.wait_for_description("Video player", "Playing", timeout=15)
            app.wait_until_shows("Start your Exam", "Linear Equations")
            self.assertFalse(app.shows("Exam Result"))
            self.assertEqual(self.server.received("POST", "/crm/api/student/exam/finish"), finishes + 1)

            # The finished exam is in the tutorial's history, opened from the options
            # sheet, which hides while the history is on top.
            app.press("Video options")
            app.wait_until_shows("Exam History", "Save Offline")
            histories = self.server.received("GET", "/crm/api/student/exam/history/101")
            app.press("Exam History")
            app.wait_until_shows("Performance Overview", "Average Score", "Performance Trend", "C vs NYC",
                                 "Chart View")
            self.assertEqual(self.server.received("GET", "/crm/api/student/exam/history/101"), histories + 1)
            self.assertFalse(app.shows_now("Save Offline"))

            app.press("Chart View")
            app.wait_until_shows("List View")
            wait_for("the exam cards", lambda: [n for n in app.names() if ", Mathematics, " in n])
            card = [n for n in app.names() if ", Mathematics, " in n][0]
            app.press(card)
            app.wait_until_shows("Exam Detail")
            app.press("Close")
            wait_for("the detail sheet to close", lambda: not app.shows("Exam Detail"))

            app.press("Back")
            # The options sheet comes back over the subject screen.
            app.wait_until_shows("Save Offline", "Video AID", "Linear Equations")
            self.assertFalse(app.shows_now("Performance Overview"))

    def test_the_keyboard_takes_an_exam_too(self):
        with self.student("keys") as app:
            self.play_linear_equations(app)
            finishes = self.server.received("POST", "/crm/api/student/exam/finish")
            app.press("Start your Exam")
            app.wait_until_shows("Your test is ready!", "Select Exam Type: Tutorial Specific")
            # The start button has the keys.
            app.settled("START YOUR TEST")
            app.key("Return")
            app.wait_until_shows("5 remaining", "Question 1/5")

            def look_back():
                # Back to the second question (by its button); a letter answers it afresh.
                app.press("Previous")
                app.wait_until_shows("Question 2/5", "3 remaining")
                app.key("b")
                app.wait_until_shows("Question 3/5", "3 remaining")
                time.sleep(0.6)

            # Letters choose.
            self.answer_all(app, lambda letter, name: app.key(letter.lower()), look_back)
            app.key("Return")  # on the completion card: hands in
            app.wait_until_shows("Exam Result", "Total Questions: 5")
            # "CONTINUE YOUR STUDY" has the keys once the page has slid in.
            app.settled("Exam Result")
            app.key("Return")
            app.wait_for_description("Video player", "Playing", timeout=15)
            app.wait_until_shows("Start your Exam", "Linear Equations")
            self.assertEqual(self.server.received("POST", "/crm/api/student/exam/finish"), finishes + 1)


if __name__ == "__main__":
    main()
