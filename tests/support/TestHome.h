#pragma once
#include <QString>

// Helpers for the private home each test runs in (set up by ctest's environment).
namespace TestHome {
// Writes settings.ini into the test's config folder and makes the app read it again.
void writeSettings(const QString &baseUrl, const QString &probeUrl = {}, const QString &imageUploadUrl = {},
    const QString &chatCompletionsUrl = {});
// Sets organisation and application names as the app does.
void identify();
} // namespace TestHome
