"""The parent's dashboard with the keyboard only: a child's exam log opened from its card
with Enter, naming the child, back with Esc, and sign-out from the app bar."""

from harness import EndToEndTest, main, wait_for


class ParentKeysEndToEnd(EndToEndTest):
    def test_exam_log_and_sign_out_by_keys(self):
        with self.app("keys-parent") as app:
            app.sign_in("parent@kestrune.test", "parent123")
            app.wait_until_shows("Dashboard", "Tobi Okafor", "Amara Okafor")
            app.tab_to(lambda name: name.startswith("Amara Okafor, "))
            app.key("Return")
            app.wait_until_shows("Exam History", "exam taken on")
            self.assertTrue(app.shows("Amara Okafor"))
            self.assertFalse(app.shows("Tobi Okafor"))
            app.key("Escape")
            app.wait_until_shows("Tobi Okafor", "Buy Subscription")
            app.choose("log")
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")


if __name__ == "__main__":
    main()
