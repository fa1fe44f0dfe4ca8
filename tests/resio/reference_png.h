// Reference pictures in PNG files, read as RGB with any transparency dropped.
#pragma once

#include <string>
#include <vector>

#include "tests/support/picture_bytes.h"

struct ReferencePicture {
  int width = 0;
  int height = 0;
  std::vector<fixtures::Rgb> pixels;  // top row first
};

// False when the file is not a readable PNG.
bool ReadReferencePng(const std::string& path, ReferencePicture* picture);
