// The five facts the Image Information window shows about a picture, as the
// texts it shows.
#pragma once

#include <string>

#include "resio/picture.h"
#include "resio/picture_header.h"

struct PictureFacts {
  std::string type;       // "IFF", "TGA", "BMP", "PCX" or "Unknown"
  std::string size;       // width x height
  std::string bitsPerPixel;
  std::string bitPlanes;
  std::string palette;    // "Yes" or "No"
};

PictureFacts DescribePicture(const Picture& picture);
// What a header tells of a picture that was not read: type, size and bits
// per pixel; the other facts stay empty.
PictureFacts DescribeHeader(const PictureHeader& header);
// "name: Cannot load file", with the reason when the picture's size was it.
std::string CannotLoadLine(const char* name);
