// Pixel functions of BMP pictures: they read the stored rows directly,
// bottom row first in the block.
#pragma once

#include "resio/picture.h"

// Null for a bit count the reader does not accept.
PixelFunction BmpPixelFunction(int bitCount);
