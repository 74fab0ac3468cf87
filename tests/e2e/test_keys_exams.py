"""An exam with the keyboard only: started from the exam bar, each answer given with Enter
on the choice that has the focus (the next question's first choice takes it), handed in,
one wrong answer asked about and the result still there on the way back."""

import time

from harness import EndToEndTest, main, wait_for


class ExamKeysEndToEnd(EndToEndTest):
    def test_exam_by_keys(self):
        with self.student("keys-exam") as app:
            self.lesson_by_keys(app)
            app.choose("Start your Exam")
            app.wait_until_shows("START YOUR TEST")
            app.choose("START YOUR TEST")
            app.wait_until_shows("5 remaining")
            for left in range(4, -1, -1):
                wait_for(f"a first choice with the focus (it is on {app.focused()!r})",
                         lambda: app.focused().startswith("A. "))
                app.key("Return")
                app.wait_until_shows(f"{left} remaining")
                time.sleep(0.6)  # past the guard against a double answer
            app.wait_for_focus("SUBMIT FOR RESULTS")
            app.key("Return")
            app.wait_until_shows("Exam Result", "Your wrong answers", "Ask Lumeno why")

            # The tutor opens over the result; back there, the result is still shown.
            app.choose("Ask Lumeno why")
            app.wait_until_shows("Lumeno - Live Teacher", "Back")
            wait_for("the question in the box",
                     lambda: "I got this exam question wrong" in app.text_of("Ask Lumeno a question..."))
            app.key("Escape")
            wait_for("the result again", lambda: app.shows_now("Exam Result", "Ask Lumeno why")
                     and not app.shows("Lumeno - Live Teacher"))
            app.choose("CONTINUE YOUR STUDY")
            app.wait_until_shows("Start your Exam", "Linear Equations")
            wait_for("the result to go", lambda: not app.shows_now("Exam Result"))


if __name__ == "__main__":
    main()
