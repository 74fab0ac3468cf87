#pragma once
#include <QByteArray>
#include <QString>

// One formula's SVG from MathJax drawn whole by librsvg (nested <svg> elements, <use> and
// transforms included), as a PNG at a given scale, with the sizes that place it in a line.
struct MathPicture {
    // MathJax measures in ex; our bubbles' text is 16 px, whose ex MathJax takes as 8 px.
    static constexpr double pixelsPerEx = 8;
    // The largest picture, in device pixels (about 4 megapixels).
    static constexpr double maxArea = 4'000'000;

    // Lengths in pixels; `depth` is how far the formula reaches below the baseline.
    double width = 0;
    double height = 0;
    double depth = 0;
    QByteArray png;
    QString error;

    // `textColour` replaces MathJax's currentColor.
    static MathPicture draw(const QByteArray &svg, double scale, const QByteArray &textColour);
};
