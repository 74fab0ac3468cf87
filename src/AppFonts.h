#pragma once

#include <QString>

// The app's bundled typefaces (PT Sans, Lato, Poppins, the Material icons), so that it
// looks the same on every machine whatever fonts are installed there.
namespace AppFonts {
// Makes the faces the first screen draws available and sets PT Sans as the app's font;
// call before anything asks for a font. With fontconfig every bundled face is ready from
// here on; without it the other faces wait for registerTheRest().
void prepareForFirstScreen();
// The faces the first screen does not draw, where prepareForFirstScreen() left them out.
void registerTheRest();

// Copies every bundled face into `folder` unless an identical copy (the resource's size and
// time stamp) is there already; false when the folder can't be written.
bool writeBundledFaces(const QString &folder);
// Where fontconfig finds the bundled faces once prepareForFirstScreen() put them there;
// empty when they were registered from the resources instead.
QString folderInUse();
} // namespace AppFonts
