"""Exams from the subject screen as a student takes them: a playing tutorial, the exam
set-up over it, the questions answered with the keys (one taken back), the hand-in, the
result, and back to the tutorial playing again; then the tutorial's exam history from
its options sheet, with the chart, the list and a detail sheet."""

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

    def test_an_exam_from_a_playing_tutorial_returns_to_it_playing(self):
        with self.student() as app:
            self.play_linear_equations(app)
            creates = self.server.received("POST", "/crm/api/student/exam/create")
            finishes = self.server.received("POST", "/crm/api/student/exam/finish")

            app.press("Start your Exam")
            app.wait_until_shows("Your test is ready!", "MATHEMATICS", "Select Exam Type: Tutorial Specific")
            # The start button has the keys (it sits below the fold of the window).
            app.settled("START YOUR TEST")
            app.key("Return")
            app.wait_until_shows("5 remaining", "Question 1/5")
            self.assertEqual(self.server.received("POST", "/crm/api/student/exam/create"), creates + 1)

            # Letters choose; the second answer is taken back with "Previous".
            answered, went_back, saw_gap = 0, False, False
            while answered < 5:
                wait_for("the choices", lambda: self.choices(app))
                letters = self.choices(app)
                if "C" not in letters:
                    # The question without a third choice keeps the letters: A, B, D.
                    self.assertEqual(letters[:3], ["A", "B", "D"])
                    saw_gap = True
                    app.key("d")
                else:
                    app.key("a")
                answered += 1
                app.wait_until_shows(f"{5 - answered} remaining")
                time.sleep(0.6)  # past the guard against a double answer
                if answered == 2 and not went_back:
                    app.press("Previous")
                    went_back = True
                    answered -= 1
                    app.wait_until_shows("4 remaining")
                    time.sleep(0.6)
            self.assertTrue(saw_gap)

            app.press("SUBMIT FOR RESULTS")
            app.wait_until_shows("Exam Result", "Total Questions: 5")
            self.assertEqual(self.server.received("POST", "/crm/api/student/exam/finish"), finishes + 1)

            # "CONTINUE YOUR STUDY" (below the fold) has the keys once the page has slid in:
            # back on the subject screen, the video plays again (read at once: the demo
            # lesson lasts four seconds).
            app.settled("Exam Result")
            app.key("Return")
            app.wait_for_description("Video player", "Playing", timeout=15)
            app.wait_until_shows("Start your Exam", "Linear Equations")
            self.assertFalse(app.shows("Exam Result"))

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


if __name__ == "__main__":
    main()
