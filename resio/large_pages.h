// A hint for the blocks of large pictures.
#pragma once

#include <cstddef>

// Asks the system to back the block with large pages where it can, so that
// filling a picture of many megabytes takes a few hundred page faults rather
// than thousands. Only advice: the block's contents and life do not change.
void PreferLargePages(void* block, std::size_t bytes);
