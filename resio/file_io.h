// Small helpers over C streams shared by the readers.
#pragma once

#include <cstdint>
#include <cstdio>

// Reads n bytes as one item: false on a short read, and for n = 0.
inline bool ReadItem(std::FILE* file, void* to, std::size_t n) { return std::fread(to, n, 1, file) == 1; }

// Opens a regular file for reading ("r" or "rb") without ever waiting: a
// FIFO without a writer or a device would hold open() or the first read
// forever. Null for anything that is not a regular file, with errno EISDIR or
// EINVAL (or the reason the open failed); other modes open as std::fopen does.
std::FILE* OpenRegularFile(const char* path, const char* mode);

// The file's length, leaving the position where it was; -1 when unknown.
std::int64_t FileLength(std::FILE* file);

// Little-endian fields of a byte buffer.
inline std::uint16_t LittleWord(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t LittleLong(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
