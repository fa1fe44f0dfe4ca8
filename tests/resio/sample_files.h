// Small valid files of every kind the readers take, for the tests that need
// "one of each" rather than a particular edge.
#pragma once

#include <string>
#include <vector>

#include "tests/support/picture_bytes.h"

namespace sample_files {

struct Sample {
  std::string name;
  fixtures::Bytes bytes;
};

// 5 x 3 pictures in every variant: BMP 1/4/8/16/24/32 bits, OS/2, RLE8 and
// top-down; PCX 1, 2, 4 (planar) and 8 bits; TGA 24 and 32; ILBM indexed
// (plain and ByteRun1), masked, half-bright, HAM6, HAM8 and 24 planes.
std::vector<Sample> EveryVariant();

}  // namespace sample_files
