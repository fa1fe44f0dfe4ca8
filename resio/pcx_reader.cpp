// PCX files, versions 0 to 5: 1, 2 and 8 bits as one plane of packed pixels,
// 4 bits as bit planes. Lines are decoded into a program-wide line buffer and
// stored per plane.
#include <cstring>

#include "exec/errors.h"
#include "exec/memory.h"
#include "resio/file_io.h"
#include "resio/global_block.h"
#include "resio/pcx_lines.h"
#include "resio/pcx_pixels.h"
#include "resio/planes.h"
#include "resio/raise.h"
#include "resio/readers.h"

namespace {

constexpr const char* kModule = "resio/LOADPCX";
constexpr std::size_t kHeaderSize = 128;
constexpr long kPaletteBlockSize = 769;  // marker 12 and 256 entries
constexpr std::uint8_t kPaletteMarker = 12;

// One decoded file line: plane 0's bytes, then plane 1's, and so on.
std::uint8_t* lineBuffer = nullptr;
std::uint32_t lineBufferSize = 0;

void ReleaseLineBuffer() {
  MemFree(lineBuffer, lineBufferSize);
  lineBuffer = nullptr;
  lineBufferSize = 0;
}

void PutEntries(Picture* picture, const std::uint8_t* rgb, int count) {
  for (int i = 0; i < count; ++i) std::memcpy(picture->ColourTable + 4 * i, rgb + 3 * i, 3);
}

// The 256-colour block at the end of the file; without its marker (or room
// for it) the table stays black.
bool ReadEndPalette(std::FILE* file, Picture* picture) {
  long here = std::ftell(file);
  std::int64_t length = FileLength(file);
  if (here < 0 || length < 0) return false;
  if (length >= kPaletteBlockSize) {
    std::uint8_t block[kPaletteBlockSize];
    if (std::fseek(file, static_cast<long>(length - kPaletteBlockSize), SEEK_SET) != 0 || !ReadItem(file, block, 1))
      return false;
    if (block[0] == kPaletteMarker) {
      if (!ReadItem(file, block + 1, 3 * static_cast<std::size_t>(picture->ColourCount))) return false;
      PutEntries(picture, block + 1, picture->ColourCount);
    }
  }
  return std::fseek(file, here, SEEK_SET) == 0;
}

// Bytes one plane's row must hold for the picture's width.
std::uint32_t RowBytesNeeded(int depth, int width) {
  auto w = static_cast<std::uint32_t>(width);
  switch (depth) {
    case 2: return (w + 3) / 4;
    case 8: return w;
    default: return (w + 7) / 8;
  }
}

int ReadPcxInto(std::FILE* file, Picture* picture) {
  std::uint8_t h[kHeaderSize];
  if (!ReadItem(file, h, sizeof h)) return 0;
  auto width = static_cast<std::int16_t>(LittleWord(h + 8) - LittleWord(h + 4) + 1);
  auto height = static_cast<std::int16_t>(LittleWord(h + 10) - LittleWord(h + 6) + 1);
  picture->PcxBits = h[3];
  picture->PcxPlanes = h[65];
  picture->Depth = static_cast<std::int16_t>(picture->PcxBits * picture->PcxPlanes);
  picture->BitPlanes.BytesPerRow = LittleWord(h + 66);
  picture->Width = width;
  picture->Height = height;
  if (width < 0 || height < 0) return 0;

  // Only the depths that can be read have a table; the others are refused below.
  int depth = picture->Depth;
  int colours = depth >= 1 && depth <= 8 ? 1 << depth : 0;
  if (colours != 0) {
    picture->ColourTable = static_cast<std::uint8_t*>(MemAlloc(static_cast<std::uint32_t>(colours) * 4, 0));
    if (picture->ColourTable == nullptr) return 0;
    picture->ColourCount = static_cast<std::int16_t>(colours);
  }
  if (colours > 16 && !ReadEndPalette(file, picture)) return 0;
  if (colours >= 1 && colours <= 16) PutEntries(picture, h + 16, colours);
  picture->TypeCode = kTypePcx;

  PixelFunction readPixel = PcxPixelFunction(depth, picture->PcxPlanes);
  if (readPixel == nullptr) return Raise(kModule, 193, ErrUnsupported);
  // Rows shorter than the width needs would be read past their end.
  std::uint32_t rowBytes = picture->BitPlanes.BytesPerRow;
  if (rowBytes < RowBytesNeeded(depth, width)) return 0;

  std::uint32_t lineLength = rowBytes * picture->PcxPlanes;
  std::uint64_t planeBytes = std::uint64_t{rowBytes} * static_cast<std::uint64_t>(height);
  // One data byte gives at most 63 / 2 bytes of lines: a file too short for
  // its lines fails now, as it would at its end, before a large allocation.
  std::int64_t length = FileLength(file);
  if (length < 0 || static_cast<std::uint64_t>(length - static_cast<std::int64_t>(kHeaderSize)) * 32 <
                        planeBytes * picture->PcxPlanes)
    return 0;
  lineBuffer = static_cast<std::uint8_t*>(MemAlloc(lineLength, 0));
  if (lineBuffer == nullptr) return Raise(kModule, 161, ErrNoMemory);
  lineBufferSize = lineLength;
  auto* block = static_cast<std::uint8_t*>(AllocGlobalBlock(planeBytes * picture->PcxPlanes));
  if (block == nullptr) return Raise(kModule, 167, ErrNoMemory);
  for (int i = 0; i < picture->PcxPlanes; ++i) picture->BitPlanes.Plane[i] = block + planeBytes * static_cast<std::uint64_t>(i);
  picture->ReadPixel = readPixel;

  PcxLineDecoder decoder(file);
  std::size_t planarBytes = (static_cast<std::size_t>(width) + 7) / 8;
  for (int y = 0; y < height; ++y) {
    if (!decoder.DecodeLine(lineBuffer, lineLength)) return 0;
    std::size_t rowAt = static_cast<std::size_t>(y) * rowBytes;
    if (depth == 4) {
      for (int i = 0; i < picture->PcxPlanes; ++i)
        std::memcpy(picture->BitPlanes.Plane[i] + rowAt, lineBuffer + static_cast<std::size_t>(i) * rowBytes, planarBytes);
    } else {
      std::memcpy(picture->BitPlanes.Plane[0] + rowAt, lineBuffer, rowBytes);
    }
  }
  return 1;
}

}  // namespace

int ReadPcx(std::FILE* file, Picture* picture) {
  int read = ReadPcxInto(file, picture);
  ReleaseLineBuffer();
  if (read) return 1;
  ReleasePlanes(&picture->BitPlanes);
  if (picture->ColourTable != nullptr) MemFree(picture->ColourTable, static_cast<std::uint32_t>(picture->ColourCount) * 4);
  picture->ColourTable = nullptr;
  picture->ColourCount = 0;
  picture->ReadPixel = nullptr;
  return 0;
}
