// A picture as read through its pixel function: RGB, top row first.
#pragma once

#include <cstdint>
#include <vector>

#include "resio/picture.h"

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3
};

RgbImage ReadThroughPixelFunction(const Picture& picture);

// Writes the image as PNG or binary PPM through the platform's output file,
// so that an existing file is replaced only by a complete one. False with the
// reason in *error when it could not be written.
bool WritePng(const RgbImage& image, const char* path, const char** error);
bool WritePpm(const RgbImage& image, const char* path, const char** error);
