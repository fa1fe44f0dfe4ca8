// The most pixels a picture may have before it is read, and why the last
// load was refused for its size.
#pragma once

#include <cstdint>
#include <string>

#include "resio/picture_header.h"

constexpr std::uint64_t kDefaultMaxPixels = 16384ull * 16384ull;

// The budget from "MaxPixels" in the [Options] section of vistrel.ini: a
// count of pixels ("268435456") or a width and height ("16384x16384").
// The default when the key is absent, zero or not a number.
std::uint64_t MaxPixelsSetting();
std::uint64_t ParseMaxPixels(const char* text);

enum class SizeRefusal { None, Empty, TooLarge };

struct LoadRefusal {
  SizeRefusal reason = SizeRefusal::None;
  PictureHeader header;
  std::uint64_t maxPixels = 0;
};

// Checks the header against the budget; records and returns the refusal.
SizeRefusal CheckPictureSize(const PictureHeader& header, std::uint64_t maxPixels);
// What the last load was refused for; reason None when it was not refused
// for its size. Cleared at the start of every load.
const LoadRefusal& LastLoadRefusal();
void ClearLoadRefusal();
// A sentence for the person: the picture's size and the limit.
std::string DescribeLoadRefusal(const LoadRefusal& refusal);
