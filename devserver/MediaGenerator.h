#pragma once

#include "Context.h"

// Makes every media file that a lesson names and that is not on disk yet: videos and
// cover pictures with ffmpeg's test sources, episodes as speech from espeak-ng
// encoded to mp3, and the PDF documents. Files are written under a temporary name
// and renamed, so an interrupted start regenerates them. A missing tool is reported
// and skipped: the server still runs, the affected URLs answer 404.
void generateMissingMedia(Context &ctx);
