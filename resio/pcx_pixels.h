// Pixel functions of PCX pictures, over the rows of their plane slots.
#pragma once

#include "resio/picture.h"

// For Depth 1, 2, 4 (with 1, 2 or 4 planes) and 8; null otherwise.
PixelFunction PcxPixelFunction(int depth, int planes);
