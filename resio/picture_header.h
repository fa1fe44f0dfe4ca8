// The size a picture file claims, read from its header before any reader
// allocates for it.
#pragma once

#include <cstdint>
#include <cstdio>

struct PictureHeader {
  std::int32_t typeCode = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // rows, whatever order the file stores them in
  int depth = 0;            // bits per pixel as the file describes them
};

// Fills the header of a file of the kind; false when the header cannot be
// read or is one the kind's reader refuses anyway (its own message then
// stands). The file is back at its start afterwards.
bool ReadPictureHeader(std::FILE* file, std::int32_t typeCode, PictureHeader* header);
