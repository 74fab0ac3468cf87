"""Signing in as a user would: with the keyboard, against the demo school server,
checked through what the server received and what the window shows."""

from harness import EndToEndTest, main, wait_for


class AccountsEndToEnd(EndToEndTest):
    def sign_in(self, home, email, password):
        app = self.app(home)
        try:
            return app.sign_in(email, password)
        except BaseException:
            app.stop()
            raise

    def test_student_reaches_the_subjects_and_a_restart_goes_straight_there(self):
        home = "student"
        sign_ins = self.server.received("POST", "/crm/api/sign-in")
        app = self.sign_in(home, "student@kestrune.test", "student123")
        try:
            app.wait_until_shows("Subjects", "Podcasts", "Live Classes", "Report", "Mathematics", "Physics")
            self.assertEqual(self.server.received("POST", "/crm/api/sign-in"), sign_ins + 1)
            wait_for("the login event", lambda: self.server.received("POST", "/crm/api/student/activity/add"))
            self.assertTrue(self.server.received("GET", "/crm/api/student/subject-list"))
        finally:
            app.stop()

        app = self.app(home)
        try:
            app.wait_until_shows("Subjects", "Mathematics")
            self.assertFalse(app.shows("SIGN IN"))
            self.assertEqual(self.server.received("POST", "/crm/api/sign-in"), sign_ins + 1)
        finally:
            app.stop()

    def test_student_reads_from_cache_offline_and_signs_out(self):
        home = "offline"
        app = self.sign_in(home, "student@kestrune.test", "student123")
        try:
            app.wait_until_shows("Mathematics")
            # The home asks again once its banner is in: let that answer arrive first.
            self.server.received_once_quiet("GET", "/crm/api/student/subject-list")
            self.server.set_offline(True)
            lists = self.server.received("GET", "/crm/api/student/subject-list")
            app.press("Podcasts")
            wait_for("the subjects to go", lambda: not app.shows("Mathematics"))
            app.press("Subjects")
            app.wait_until_shows("Mathematics", "Physics")
            # Offline the list came from the cache: the server saw no new request for it,
            # and the line under the app bar says how old the list is.
            self.assertEqual(self.server.received("GET", "/crm/api/student/subject-list"), lists)
            app.wait_until_shows("Offline · saved")
            self.server.set_offline(False)
            # The next live answer takes the line away.
            app.press("Podcasts")
            wait_for("the offline line to go", lambda: not app.shows_now("Offline · saved"))

            events = self.server.received("POST", "/crm/api/student/activity/add")
            app.press("log")
            app.press("Log Out")
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")
            self.assertEqual(self.server.received("POST", "/crm/api/student/activity/add"), events + 1)
        finally:
            self.server.set_offline(False)
            app.stop()

        app = self.app(home)
        try:
            app.wait_until_shows("SIGN IN")
        finally:
            app.stop()

    def test_parent_reaches_the_parent_home(self):
        app = self.sign_in("parent", "parent@kestrune.test", "parent123")
        try:
            app.wait_until_shows("Dashboard")
            self.assertFalse(app.shows("Live Classes"))
        finally:
            app.stop()

    def test_wrong_password_shows_the_refusal_and_stays(self):
        app = self.sign_in("refused", "student@kestrune.test", "wrong-password")
        try:
            app.wait_until_shows("Authentication Error",
                                 "The email/ID or password you entered is incorrect. Please try again.")
            app.settled("OK")
            app.key("Escape")
            wait_for("the dialog to close", lambda: not app.shows("Authentication Error"))
            self.assertTrue(app.shows("SIGN IN"))
        finally:
            app.stop()

    def test_the_password_reset_goes_forward_and_has_a_way_back(self):
        with self.app("reset") as app:
            app.wait_until_shows("SIGN IN", "Forgot password")
            # Opened by mistake: the back arrow, then Esc, return to the sign-in form.
            app.press("Forgot password")
            app.wait_until_shows("VERIFY YOUR EMAIL")
            app.press("Back", whole=True)
            app.wait_until_shows("SIGN IN")
            app.press("Forgot password")
            app.wait_until_shows("VERIFY YOUR EMAIL")
            app.key("Escape")
            app.wait_until_shows("SIGN IN")
            # The forward path as before: an address, a code, and a fresh sign-in form.
            app.press("Forgot password")
            app.wait_until_shows("VERIFY YOUR EMAIL")
            app.type("someone@kestrune.test")
            app.press("verify ", whole=True)
            app.wait_until_shows("OTP", "verify otp ")
            app.type("1234")
            app.press("verify otp ", whole=True)
            app.wait_until_shows("SIGN IN", "Enter Your Email or ID")


if __name__ == "__main__":
    main()
