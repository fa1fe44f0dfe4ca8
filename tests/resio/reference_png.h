// Reference pictures in PNG files, read as RGB, with which pixels are fully
// transparent (whose colour a reference need not keep).
#pragma once

#include <string>
#include <vector>

#include "tests/support/picture_bytes.h"

struct ReferencePicture {
  int width = 0;
  int height = 0;
  std::vector<fixtures::Rgb> pixels;  // top row first
  std::vector<bool> transparent;      // alpha 0, likewise
};

// False when the file is not a readable PNG.
bool ReadReferencePng(const std::string& path, ReferencePicture* picture);
