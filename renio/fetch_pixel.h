// The colour of one output pixel: the picture pixel at Scale 1, the average
// of a Scale x Scale block of picture pixels at Scale 2 to 4.
#pragma once

#include <cstdint>

struct Picture;

// Reads picture pixels (column * scale + j, row * scale + i) for i, j below
// scale; the caller keeps them inside the picture. Writes red, green, blue.
void FetchPicturePixel(const Picture* picture, int scale, int row, int column, std::uint8_t* colour);

// The same for CurrentPicture at Scale.
void FetchPixel(int row, int column, std::uint8_t* colour);
