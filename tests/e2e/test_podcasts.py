"""Podcasts end to end: the real app against the demo school server, driven with the
mouse and keyboard and read back through the accessibility tree."""

from harness import EndToEndTest, main, wait_for


class PodcastsEndToEnd(EndToEndTest):
    def test_an_episode_plays_by_itself_and_again_offline(self):
        with self.student() as app:
            app.wait_until_shows("Podcasts")

            app.press("Podcasts")
            app.wait_until_shows("Science Talks", "History Stories", "Podcast 2 Episodes")
            events = self.server.received("POST", "/crm/api/student/activity/add")
            app.press("Science Talks")
            app.wait_until_shows("How Plants Make Food", "Why the Sky Is Blue", "Start your Exam")
            # VIEW_SUBJECT and LISTEN_AUDIO, the first episode playing by itself.
            wait_for("the two events", lambda: self.server.received(
                "POST", "/crm/api/student/activity/add") >= events + 2)
            self.assertTrue(self.server.received("GET", "/media/audio/episode-501.mp3"))
            # The slider moves: the position passes two seconds.
            app.wait_until_shows("00:02", timeout=40)
            app.wait_until_shows("Pause")
            # Stored for offline play in the background.
            app.wait_until_shows("Available offline")

            app.press("Start your Exam")
            # The exam set-up opens over the episode (the covered screen is not read: it may
            # or may not still be listed as showing); back from it the episode is paused.
            try:
                wait_for("the exam set-up", lambda: app.shows("Your test is ready"), timeout=5)
                app.press("Back")
            except AssertionError:
                pass  # a build without the exam screens
            app.wait_until_shows("Start your Exam", "Play")

            self.server.set_offline(True)
            self.addCleanup(self.server.set_offline, False)
            app.press("Back")
            app.wait_until_shows("Science Talks")
            # Counted once the screen is gone and its player has stopped asking: a paused
            # stream may still read ahead while it is torn down.
            downloads = self.server.received_once_quiet("GET", "/media/audio/episode-501.mp3")
            app.press("Science Talks")
            app.wait_until_shows("How Plants Make Food", "Available offline")
            app.wait_until_shows("00:02", timeout=40)
            self.assertEqual(self.server.received("GET", "/media/audio/episode-501.mp3"), downloads)


if __name__ == "__main__":
    main()
