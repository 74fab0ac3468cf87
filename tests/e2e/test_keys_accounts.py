"""The account screens with the keyboard only: the sign-in form has the keys at once, the
password reset is gone through with Tab and Enter (what is typed at once lands in its
field), and a student signs in and out again."""

from harness import EndToEndTest, main, wait_for


class AccountKeysEndToEnd(EndToEndTest):
    def test_reset_sign_in_and_out_by_keys(self):
        with self.app("keys-accounts") as app:
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")
            app.wait_for_focus("Enter Your Email or ID")
            app.choose("Forgot password")
            # Typed at once: the first letters are not lost to the page's entry.
            app.wait_until_shows("VERIFY YOUR EMAIL")
            app.type("kid@kestrune.test")
            wait_for("the typed address", lambda: app.text_of("Enter your email") == "kid@kestrune.test")
            app.key("Return")
            app.wait_until_shows("OTP")
            app.type("123456")
            app.choose("verify otp ")

            # Back on an empty sign-in form, signed in and out with the keys.
            app.sign_in("student@kestrune.test", "student123")
            app.wait_until_shows("Subjects", "Mathematics")
            app.choose("log")
            app.wait_for_focus("Log Out")
            app.key("Return")
            app.wait_until_shows("Enter Your Email or ID", "SIGN IN")
            wait_for("the logout event", lambda: self.server.received("POST", "/crm/api/student/activity/add") >= 2)


if __name__ == "__main__":
    main()
