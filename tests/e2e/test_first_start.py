"""A first start as a new user has it: no settings file. The app asks for the school's
address, says so when no school answers there, keeps the address that works, and the
student signs in."""

import configparser

from harness import EndToEndTest, main, wait_for


class FirstStartEndToEnd(EndToEndTest):
    def test_the_school_is_named_in_the_app_and_the_student_signs_in(self):
        with self.app("first", with_settings=False) as app:
            app.wait_until_shows("School address", "Photo upload address", "Connectivity check address",
                                 "Tutor key", "CONTINUE")
            # Nothing listens on port 1 of this machine.
            app.type("http://127.0.0.1:1")
            app.key("Return")
            app.wait_until_shows("No school answers at this address.")

            # The origin alone, as it is copied from a browser; the form completes the rest.
            grades = self.server.received("GET", "/crm/api/get-grade")
            app.key("ctrl+a")
            app.type(self.server.origin)
            app.key("Return")
            app.sign_in("student@kestrune.test", "student123")
            app.wait_until_shows("Subjects", "Mathematics")
            self.assertEqual(self.server.received("GET", "/crm/api/get-grade"), grades + 1)

            settings = configparser.ConfigParser()
            settings.read(app.settings)
            self.assertEqual(settings["General"]["baseUrl"], self.server.origin + "/crm/api")


if __name__ == "__main__":
    main()
