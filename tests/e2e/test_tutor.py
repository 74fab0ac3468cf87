"""The tutor tab as a student uses it: a typed question sent with Ctrl+Enter and a photo
question, answered by the demo server's chat stand-in with math shown in the conversation."""

import os
import time

from harness import EndToEndTest, main


class TutorEndToEnd(EndToEndTest):
    def test_typed_and_photo_questions_get_answers_with_math(self):
        with self.student() as app:
            app.wait_until_shows("Live Classes")
            app.press("Live Classes")
            app.wait_until_shows("Lumeno - Live Teacher", "How can I help you today?")
            app.press("Ask Lumeno a question...")
            app.type("How do I solve a quadratic equation?")
            app.key("ctrl+Return")
            app.wait_until_shows("Solving a quadratic equation", "b^2 - 4ac")
            self.assertEqual(self.server.received("POST", "/v1/chat/completions"), 1)

            # A photo question: the source sheet, the file dialog (the name typed), the upload.
            photo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Images",
                                 "teacher.png")
            app.press("Ask about a photo")
            app.press("Photo Library")
            time.sleep(1.5)  # the file dialog opens with its name field focused
            app.type(os.path.abspath(photo))
            app.key("Return")
            app.wait_until_shows("I looked at your picture")
            self.assertEqual(self.server.received("POST", "/crm/api/upload_temp_image"), 1)
            self.assertEqual(self.server.received("POST", "/v1/chat/completions"), 2)


if __name__ == "__main__":
    main()
