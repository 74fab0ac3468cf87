"""The tutorials of a subject with the keyboard only: a subject and a tutorial reached with
Tab, the options sheet gone through with the arrows, the exam history's cards opened from
the keyboard, and the sheet, shown again on the way back, acting on the row chosen."""

import re

from harness import EndToEndTest, main, wait_for

HISTORY_CARD = re.compile(r"\w{3} \d\d, \d{4}, Mathematics, ")


class TutorialKeysEndToEnd(EndToEndTest):
    def test_options_and_history_by_keys(self):
        with self.student("keys") as app:
            self.lesson_by_keys(app)

            # The sheet starts on its first row; the arrows move, Enter runs the row chosen.
            app.choose("Video options")
            app.wait_for_focus("Save Offline")
            self.assertTrue(app.shows("Linear Equations", "Video AID", "Exam History"))
            for row in ("Video AID", "Resource Guide", "Exam History"):
                app.key("Down")
                app.wait_for_focus(row)
            app.key("Return")
            app.wait_until_shows("Performance Overview", "Average Score")

            # The list view, its cards Tab stops; Enter opens a card's details.
            app.tab_to("Chart View")
            app.key("space")
            app.wait_until_shows("List View")
            card = app.tab_to(lambda name: bool(HISTORY_CARD.match(name)))
            self.assertTrue(app.is_inside_window(card))
            app.key("Return")
            app.wait_until_shows("Exam Detail", "Passing Marks")
            app.key("Escape")
            wait_for("the details to close", lambda: not app.shows_now("Exam Detail"))

            # Back on the subject, the sheet shows again on its first row; Down and Enter
            # open the document, nothing else.
            app.key("alt+Left")
            app.wait_for_focus("Save Offline")
            app.key("Down")
            app.wait_for_focus("Video AID")
            app.key("Return")
            wait_for("the document file", lambda: "Video AID file created: " in app.console())
            app.wait_until_shows("Document")
            self.assertNotIn("Video Deleted offline", app.console())
            self.assertNotIn("Video saved", app.console())


if __name__ == "__main__":
    main()
