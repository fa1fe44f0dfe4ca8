// The formats: one probe and one reader each, both in the format's own file
// (bmp.cpp, pcx.cpp, tga.cpp, iff.cpp, tiff.cpp).
//
// A probe reads from the start of the file and leaves it positioned at its
// start again; it accepts (1) or not (0). A reader takes the open file at its
// start and a zero-filled picture, and returns 1, or 0 after releasing
// whatever it put into the picture (the caller releases the record).
#pragma once

#include <cstdio>

#include "resio/picture.h"

int ProbeIff(std::FILE* file);
int ReadIff(std::FILE* file, Picture* picture);

int ProbeBmp(std::FILE* file);
int ReadBmp(std::FILE* file, Picture* picture);

int ProbePcx(std::FILE* file);
int ReadPcx(std::FILE* file, Picture* picture);

// Little-endian TIFF is recognised only to be refused.
int ProbeTiff(std::FILE* file);
int RefuseTiff(std::FILE* file, Picture* picture);

int ProbeTga(std::FILE* file);
int ReadTga(std::FILE* file, Picture* picture);

// For the probes: true when the first n bytes could be read; the file is
// back at its start either way.
inline bool ReadFileStart(std::FILE* file, unsigned char* bytes, std::size_t n) {
  std::fseek(file, 0, SEEK_SET);
  bool whole = std::fread(bytes, 1, n, file) == n;
  std::fseek(file, 0, SEEK_SET);
  return whole;
}
