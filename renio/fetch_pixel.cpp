/*
 * Gives an output pixel its colour by averaging a square block of picture pixels per channel, or
 * by one direct read when the scale is 1 or less.
 */
#include "renio/fetch_pixel.h"

#include "resio/picture.h"
#include "renio/view_state.h"

void FetchPicturePixel(const Picture* picture, int scale, int row, int column, std::uint8_t* colour) {
  if (scale <= 1) {
    picture->ReadPixel(colour, picture, column, row);
    return;
  }
  int red = 0, green = 0, blue = 0;
  std::uint8_t sample[4];
  const int top = row * scale, left = column * scale;
  for (int i = 0; i < scale; ++i)
    for (int j = 0; j < scale; ++j) {
      picture->ReadPixel(sample, picture, left + j, top + i);
      red += sample[0];
      green += sample[1];
      blue += sample[2];
    }
  const int area = scale * scale;
  // The division rounds down: reds 10, 10, 10 and 13 sum to 43 and give 10. The fourth byte of
  // colour is not written here.
  colour[0] = static_cast<std::uint8_t>(red / area);
  colour[1] = static_cast<std::uint8_t>(green / area);
  colour[2] = static_cast<std::uint8_t>(blue / area);
}

void FetchPixel(int row, int column, std::uint8_t* colour) { FetchPicturePixel(CurrentPicture, Scale, row, column, colour); }
