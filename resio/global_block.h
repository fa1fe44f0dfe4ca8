// Zero-filled blocks of the platform's global memory, kept locked for their
// whole life and known by their pointer.
#pragma once

#include <cstdint>

// Blocks (and sizes computed from a file) above this are refused before any
// allocation: no picture the readers accept needs more.
constexpr std::uint64_t kLargestPictureBlock = 0x7FFFFFFF;

void* AllocGlobalBlock(std::uint64_t bytes);
void FreeGlobalBlock(void* block);
