#pragma once

// What the app keeps on disk (cached answers, offline copies, the outbox, the preferences
// with the e-mail, the token file) is the user's alone.
namespace PrivateFiles {

// From now on every file the process creates is 0600 and every folder 0700 (umask 077), and
// the app's own folders that are already there (data, cache and config, with their
// "Kestrune" parents) are closed to others, with what is in them: left by an older version,
// they may be 0755 with files of 0644. Symbolic links are not followed. Call once at start,
// after the application names are set.
void apply();

} // namespace PrivateFiles
