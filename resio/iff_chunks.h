// Walking the chunks of an IFF file: the file level holds one FORM, whose
// contents are the picture's chunks.
#pragma once

#include <cstdint>
#include <cstdio>

// Status codes; positive values are chunk identifiers.
constexpr std::int32_t kIffGoOn = 0;
constexpr std::int32_t kIffEndOfGroup = -1;
constexpr std::int32_t kIffDone = -2;
constexpr std::int32_t kIffReadError = -3;
constexpr std::int32_t kIffNotHandled = -6;  // variant not read, or no memory for the planes
constexpr std::int32_t kIffBadForm = -7;     // BODY missing, early or short
constexpr std::int32_t kIffShortChunk = -8;
constexpr std::int32_t kIffBadStructure = -9;

// Identifiers are the four bytes as they stand in the file, read as one
// number in the machine's byte order.
constexpr std::int32_t ChunkId(const char (&text)[5]) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0])) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24));
}

// The reading state of one level: the file, or the contents of the FORM.
struct IffGroup {
  IffGroup* Parent;
  std::FILE* File;
  std::int32_t Position;  // offset up to which this level has read
  std::int32_t Bound;     // offset at which this level's contents end
  std::int32_t ChunkIdent;
  std::int32_t ChunkSize;
  std::int32_t Subtype;
  std::int32_t BytesRead;  // of the current chunk's data, a subtype included
};

std::int32_t OpenFileLevel(IffGroup* level, std::FILE* file);
// The contents of the parent's current group chunk.
std::int32_t OpenGroupContents(IffGroup* contents, IffGroup* parent);
void CloseGroupContents(IffGroup* contents);
std::int32_t NextChunk(IffGroup* group);
std::int32_t ReadChunkBytes(IffGroup* group, void* to, std::int32_t n);
