// The colour of an output pixel: the box filter at scales 2 to 4.
#include <gtest/gtest.h>

#include <cstdint>

#include "renio/fetch_pixel.h"
#include "renio/view_state.h"
#include "tests/support/picture_builder.h"

namespace {

using fixtures::Rgb;

// Takes the row before the column, as FetchPicturePixel does, and drops the fourth byte.
Rgb Fetch(const Picture* picture, int scale, int row, int column) {
  std::uint8_t c[4] = {};
  FetchPicturePixel(picture, scale, row, column, c);
  return Rgb{c[0], c[1], c[2]};
}

TEST(FetchPixel, FourPixelAverageAtScale2) {
  // Output pixel (0, 0) at scale 2 covers picture pixels (0..1, 0..1).
  const Rgb kBlock[2][2] = {{{10, 20, 30}, {11, 21, 31}}, {{12, 22, 32}, {13, 23, 33}}};
  auto picture = fixtures::MakeDirectPicture(2, 2, [&](int x, int y) { return kBlock[y][x]; });
  EXPECT_EQ(Fetch(picture->get(), 2, 0, 0), (Rgb{11, 21, 31}));
}

TEST(FetchPixel, BoxAverageTruncatesAtEveryScale) {
  // 12 divides by every scale from 1 to 4, so the blocks cover the whole picture.
  auto picture = fixtures::MakeDirectPicture(12, 12, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 20 + y), static_cast<std::uint8_t>(255 - x * y),
               static_cast<std::uint8_t>((x * 37 + y * 11) % 256)};
  });
  for (int scale = 1; scale <= 4; ++scale)
    for (int row = 0; row < 12 / scale; ++row)
      for (int column = 0; column < 12 / scale; ++column) {
        int sums[3] = {};
        for (int i = 0; i < scale; ++i)
          for (int j = 0; j < scale; ++j) {
            // Four bytes per pixel, 12 pixels per row. At scale 3, row 1, column 2 the block
            // starts at picture pixel (6, 3), byte (3 * 12 + 6) * 4 = 168.
            const std::uint8_t* p = &picture->rgba[((row * scale + i) * 12 + column * scale + j) * 4];
            for (int k = 0; k < 3; ++k) sums[k] += p[k];
          }
        const int n = scale * scale;
        EXPECT_EQ(Fetch(picture->get(), scale, row, column),
                  (Rgb{static_cast<std::uint8_t>(sums[0] / n), static_cast<std::uint8_t>(sums[1] / n),
                       static_cast<std::uint8_t>(sums[2] / n)}))
            << "scale " << scale << " at " << column << "," << row;
      }
}

TEST(FetchPixel, ReadsTheCurrentPictureAtTheCurrentScale) {
  auto picture = fixtures::MakeDirectPicture(4, 4, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0};
  });
  CurrentPicture = picture->get();
  Scale = 2;
  std::uint8_t c[4] = {};
  // Red averages 20 and 30 over the columns and green does so over the rows, giving 25 each.
  FetchPixel(1, 1, c);  // picture pixels 2..3 x 2..3
  EXPECT_EQ((Rgb{c[0], c[1], c[2]}), (Rgb{25, 25, 0}));
  // The globals are put back before the picture is destroyed, so CurrentPicture doesn't dangle
  // into later tests.
  Scale = 1;
  CurrentPicture = nullptr;
}

}  // namespace
