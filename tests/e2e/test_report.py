"""The performance report as a student sees it: the "Report" tab against the demo school
server, one request and one visit event, and a subject selected from the list and cleared."""

from harness import EndToEndTest, main, wait_for


class ReportEndToEnd(EndToEndTest):
    def test_report_tab_shows_the_averages_and_selects_a_subject(self):
        with self.student() as app:
            app.wait_until_shows("Report")
            averages = self.server.received("GET", "/crm/api/student/exam/average-scores")
            events = self.server.received("POST", "/crm/api/student/activity/add")

            app.press("Report")
            # Seeded exams of Mathematics: 80, 40, 100, 67 and 33, an average of 6.4 out of 10.
            app.wait_until_shows("Performance Analysis", "Subject Performance Overview",
                                 "Per Subject Performance", "Avg: 6.4", "Physics")
            wait_for("the visit event",
                     lambda: self.server.received("POST", "/crm/api/student/activity/add") > events)

            app.press("Mathematics")
            app.wait_until_shows("(6.4)")
            app.press("Mathematics")
            wait_for("the selection to clear", lambda: not app.shows("(6.4)"))
            # Growing in, selecting and clearing sent nothing more.
            self.assertEqual(self.server.received("GET", "/crm/api/student/exam/average-scores"), averages + 1)


if __name__ == "__main__":
    main()
