// Reading one FORM ILBM into the planes and colour table of a picture.
#pragma once

#include <cstdio>

#include "resio/picture.h"

// Fills Width, Height, Depth, BitPlanes, FormatMode, ColourCount and
// ColourTable. 1, or 0 with whatever was filled still in the picture.
int ReadIlbm(std::FILE* file, Picture* picture);
