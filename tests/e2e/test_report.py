"""The performance report as a student sees it: the "Report" tab against the demo school
server, one request and one visit event, and a subject selected from the list and cleared."""

import os
import shutil
import sys
import tempfile
import unittest

from harness import App, DemoServer, Desktop, wait_for

APP, SERVER, SEED = sys.argv[1:4]


class ReportEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kestrune-e2e-report-")
        cls.desktop = Desktop().__enter__()
        cls.server = DemoServer(SERVER, SEED, os.path.join(cls.folder, "server"))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.desktop.__exit__(None, None, None)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_report_tab_shows_the_averages_and_selects_a_subject(self):
        app = App(APP, os.path.join(self.folder, "student"), self.server).start()
        try:
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")
            app.type("student@kestrune.test")
            app.key("Tab")
            app.type("student123")
            app.key("Return")
            app.wait_until_shows("Report", "Mathematics")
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
        finally:
            app.stop()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
