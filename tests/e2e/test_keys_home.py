"""The student's home with the keyboard only: the bottom tabs chosen with Enter, and the
profile gone through with Tab as far as its enrolment, which comes into view."""

from harness import EndToEndTest, main, wait_for


class HomeKeysEndToEnd(EndToEndTest):
    def test_tabs_and_profile_by_keys(self):
        with self.student("keys-home") as app:
            podcasts = self.server.received("GET", "/crm/api/student/podcast-list")
            app.choose("Podcasts")
            wait_for("the podcasts", lambda: self.server.received("GET", "/crm/api/student/podcast-list") > podcasts)
            wait_for("the subjects to go", lambda: not app.shows_now("Study Material"))
            app.choose("Subjects")
            app.wait_until_shows("Study Material", "Mathematics")

            app.choose("profile")
            app.wait_until_shows("Student Profile", "Student Information", "Parent Information")
            self.assertFalse(app.is_inside_window("Enrolment Information"))
            app.tab_to("Enrolment Information")
            wait_for("the enrolment in view", lambda: app.is_inside_window("Enrolment Information"))
            # Home goes back to the top of the page, where the student's card is.
            app.key("ctrl+Home")
            wait_for("the top of the page", lambda: app.is_inside_window("Student Information"))
            app.key("Escape")
            app.wait_until_shows("Study Material", "Mathematics")


if __name__ == "__main__":
    main()
