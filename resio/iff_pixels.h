// Pixel functions of IFF pictures, over the picture's plane slots.
#pragma once

#include "resio/picture.h"

// Colour-mapped pictures. Values without a table entry show black.
PixelFunction IndexedPixelFunction(int planes, int colourCount);
PixelFunction HalfBrightPixelFunction(int planes, int colourCount);
// Planar true colour with the picture's PlanesPerColour planes per component.
PixelFunction TrueColourPixelFunction(int planesPerColour);
