// The format readers. Each takes the open file at its start and a zero-filled
// picture, and returns 1, or 0 after releasing whatever it put into the
// picture (the caller releases the record).
#pragma once

#include <cstdio>

#include "resio/picture.h"

int ReadIff(std::FILE* file, Picture* picture);
int ReadBmp(std::FILE* file, Picture* picture);
int ReadPcx(std::FILE* file, Picture* picture);
int ReadTga(std::FILE* file, Picture* picture);
// Little-endian TIFF is recognised only to be refused.
int RefuseTiff(std::FILE* file, Picture* picture);
