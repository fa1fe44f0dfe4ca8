// The five facts the Image Information window shows about a picture, as the
// texts it shows.
#pragma once

#include <string>

#include "resio/picture.h"

struct PictureFacts {
  std::string type;       // "IFF", "TGA", "BMP", "PCX" or "Unknown"
  std::string size;       // width x height
  std::string bitsPerPixel;
  std::string bitPlanes;
  std::string palette;    // "Yes" or "No"
};

PictureFacts DescribePicture(const Picture& picture);
