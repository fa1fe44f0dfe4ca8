#include "resio/picture_size.h"

#include "resio/global_block.h"

bool SizeFitsRecord(std::int64_t width, std::int64_t height, std::uint64_t blockBytes) {
  return width >= 0 && width <= INT16_MAX && height >= 0 && height <= INT16_MAX &&
         blockBytes <= kLargestPictureBlock;
}
