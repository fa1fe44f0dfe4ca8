// What each display shows for a colour, worked out by the tests from the
// drawing rules, to compare the drawn pixels with.
#pragma once

#include <vector>

#include "platform/backend.h"
#include "resio/picture.h"
#include "tests/support/picture_bytes.h"

namespace renio_test {

using fixtures::Rgb;

// The picture's pixel, or the truncated average of the scale x scale block.
Rgb BoxAverage(const Picture& picture, int scale, int column, int row);

// The colour of the 3-3-2 cell the colour falls in.
Rgb CubeColour(Rgb colour);
// The ordered 2 x 2 kernel at amplitude 64: 21 and 7 on even rows, 0 and 15 on odd ones.
int OrderedOffset(int x, int y);
Rgb AddSaturated(Rgb colour, int offset);

// The hicolor display's 5-6-5 pixel as it is shown (bits replicated).
Rgb HiColour(Rgb colour);
// Nearest entry of the given palette colours (squared distance, first on ties).
Rgb NearestOf(const std::vector<Rgb>& palette, Rgb colour);
std::vector<Rgb> SystemPalette();
std::vector<Rgb> DefaultPalette();
// A solid brush on a small-palette display: the nearest colour of the
// default palette, shown through the system palette.
Rgb BrushColour(Rgb colour);

// What the display driver shows at (x, y) for output colour c on each display.
Rgb DriverPixel(platform::DisplayKind kind, Rgb colour, int x, int y);

// The whole client area the display driver draws for the picture (pixels
// beyond the picture divided by the scale take the background).
std::vector<Rgb> DriverImage(platform::DisplayKind kind, const Picture& picture, int scale, int width, int height,
                             Rgb background);

}  // namespace renio_test
