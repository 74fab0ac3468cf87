"""A parent's way through the app, as a user would take it at the default window size:
the enrolment with the mouse, and again with the keyboard, against the demo school
server, checked through what the server received and what the window shows."""

import time

from harness import EndToEndTest, main, wait_for


class ParentEndToEnd(EndToEndTest):
    def sign_in(self, home):
        self.home = home
        app = self.app(home)
        try:
            return app.sign_in("parent@kestrune.test", "parent123")
        except BaseException:
            app.stop()
            raise

    def dashboard_shows_after_a_restart(self, home, *texts):
        """A fresh start goes straight to the dashboard, read through a fresh accessibility
        tree (a replaced screen can linger in the old one's cache)."""
        with self.app(home) as app:
            app.wait_until_shows("Dashboard", *texts)

    def test_free_enrolment_lands_on_a_fresh_dashboard_with_the_new_subscription(self):
        app = self.sign_in("free")
        try:
            app.wait_until_shows("Dashboard", "Tobi Okafor", "Amara Okafor")
            # A child's exam log, and back.
            app.press("Tobi Okafor, Grade 9")
            app.wait_until_shows("Exam History", "exam taken on")
            self.assertTrue(self.server.received("GET", "/crm/api/parent/exams/2"))
            lists = self.server.received("GET", "/crm/api/parent/subscriptions")
            app.press("Back")
            app.wait_until_shows("Tobi Okafor", "Buy Subscription")
            wait_for("the dashboard to fetch again",
                     lambda: self.server.received("GET", "/crm/api/parent/subscriptions") > lists)

            purchases = self.server.received("POST", "/crm/api/parent/purchase-membership")
            app.press("Buy Subscription")
            app.wait_until_shows("Enter student first name", "Select student gender: Male",
                                 "Select student grade: Select Grade")
            # With the mouse: each field clicked, then typed in; the gender stays "Male". The
            # password field is not named to assistive tools: it is reached with Tab.
            for field, text in (("Enter student first name", "Noor"), ("Enter student last name", "Okafor"),
                                ("Enter student login id", "KS-3001")):
                app.press(field, whole=True)
                app.type(text)
            app.key("Tab")
            app.type("noor-pass-1")
            app.press("Select student grade: Select Grade", whole=True)
            app.press("Grade 8")
            app.wait_until_shows("Select student grade: Grade 8")
            app.press("Enter voucher code", whole=True)
            app.type("FREE100")
            # The purchase button shows whole at the default size and takes the click.
            app.press("purchase subscription", whole=True)

            app.wait_until_shows("Payment Successful!", "Thanks for beign there with us.")
            self.assertEqual(self.server.received("POST", "/crm/api/parent/purchase-membership"), purchases + 1)
            lists = self.server.received("GET", "/crm/api/parent/subscriptions")
            # Its button is the only way on: the back keys leave the confirmation standing.
            app.settled("Go To Dashboard")
            app.key("Escape", "alt+Left")
            time.sleep(1.0)
            self.assertTrue(app.shows_now("Payment Successful!"))
            app.press("Go To Dashboard", whole=True)
            wait_for("a new dashboard to fetch the subscriptions",
                     lambda: self.server.received("GET", "/crm/api/parent/subscriptions") > lists)
        finally:
            app.stop()
        self.dashboard_shows_after_a_restart(self.home, "Noor Okafor", "Grade 8")

        # The new child can sign in with the account the form made.
        with self.app("noor") as student:
            student.sign_in("KS-3001", "noor-pass-1")
            student.wait_until_shows("Subjects", "Podcasts")

    def test_an_amount_due_is_told_and_leads_back_to_the_dashboard(self):
        app = self.sign_in("half")
        try:
            app.wait_until_shows("Dashboard", "Tobi Okafor")
            purchases = self.server.received("POST", "/crm/api/parent/purchase-membership")
            app.press("Buy Subscription")
            app.wait_until_shows("Enter student first name", "Select student grade: Select Grade")
            app.type("Ife")
            app.key("Tab")
            app.type("Okafor")
            app.key("Tab", "Tab")
            app.type("KS-3002")
            app.key("Tab")
            app.type("ife-pass-1")
            app.key("Tab", "space")  # the grade's drop-down opens
            app.press("Grade 9")
            app.wait_until_shows("Select student grade: Grade 9")
            app.key("Tab")
            app.type("HALF50")
            app.key("Return")

            app.wait_until_shows("Payment due", "Amount due: USD 25.")
            lists = self.server.received("GET", "/crm/api/parent/subscriptions")
            app.press("OK")
            wait_for("a new dashboard to fetch the subscriptions",
                     lambda: self.server.received("GET", "/crm/api/parent/subscriptions") > lists)
            self.assertEqual(self.server.received("POST", "/crm/api/parent/purchase-membership"), purchases + 1)
        finally:
            app.stop()
        self.dashboard_shows_after_a_restart(self.home, "Ife Okafor", "PENDING", "UNPAID")


if __name__ == "__main__":
    main()
