// The one check every reader makes before it allocates anything for a
// picture: the size the file claims must fit the record and its blocks.
#pragma once

#include <cstdint>

// True when width and height fit the record's 16-bit fields (0 to 32767) and
// a block of blockBytes stays within the largest block a picture may take.
bool SizeFitsRecord(std::int64_t width, std::int64_t height, std::uint64_t blockBytes);
