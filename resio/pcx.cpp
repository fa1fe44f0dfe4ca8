// PCX files, versions 0 to 5: 1, 2, 4 and 8 bits as one plane of packed
// pixels; 2, 3 and 4 planes of one bit each; true colour as 3 or 4 planes of
// 8 bits (red, green, blue, alpha unused). Lines are decoded into a
// program-wide line buffer and stored per plane, top row first.
//
//   probe            manufacturer 10 and a known version
//   header fields    the 128-byte header
//   colour table     header palette, or the 256-colour block at the end
//   line decoding    run-length lines through a read-ahead buffer
//   pixel functions  by depth, over the rows of the plane slots
//   reader           header, table, lines
#include <algorithm>
#include <cstring>
#include <string>

#include "exec/errors.h"
#include "exec/memory.h"
#include "resio/describe.h"
#include "resio/file_io.h"
#include "resio/global_block.h"
#include "resio/picture_size.h"
#include "resio/planar.h"
#include "resio/raise.h"
#include "resio/readers.h"

int ProbePcx(std::FILE* file) {
  std::uint8_t head[2];
  if (!ReadFileStart(file, head, sizeof head) || head[0] != 10) return 0;
  std::uint8_t version = head[1];
  return version == 0 || version == 2 || version == 3 || version == 4 || version == 5;
}

namespace {

constexpr const char* kModule = "resio/LOADPCX";

// Header: 128 bytes, little-endian.
constexpr std::size_t kHeaderSize = 128;
constexpr int kVersionAt = 1;       // uint8: 0 to 5
constexpr int kBitsAt = 3;          // uint8: bits per pixel in each plane
constexpr int kXMinAt = 4;          // uint16, and y-min, x-max, y-max after it:
constexpr int kYMinAt = 6;          //   the window, both ends included
constexpr int kXMaxAt = 8;
constexpr int kYMaxAt = 10;
constexpr int kHeaderPaletteAt = 16;  // 16 entries of red, green, blue
constexpr int kPlanesAt = 65;         // uint8: colour planes
constexpr int kBytesPerLineAt = 66;   // uint16: bytes of one plane's line

constexpr long kPaletteBlockSize = 769;  // marker 12 and 256 entries, at the end of the file
constexpr std::uint8_t kPaletteMarker = 12;

// ---- line decoding ----------------------------------------------------------

// PCX run-length lines, decoded from a file through a read-ahead buffer.
class PcxLineDecoder {
 public:
  explicit PcxLineDecoder(std::FILE* file) : file_(file) {}

  // Fills exactly `length` bytes; false when the file ends first. A run that
  // reaches past the line's end goes on at the start of the next line.
  bool DecodeLine(std::uint8_t* line, std::size_t length) {
    std::size_t pos = std::min<std::size_t>(runLeft_, length);
    std::memset(line, runValue_, pos);
    runLeft_ -= static_cast<unsigned>(pos);
    while (pos < length) {
      if (at_ == end_ && !Refill()) return false;
      std::uint8_t byte = buffer_[at_++];
      if (byte < 0xC0) {  // a literal
        line[pos++] = byte;
        continue;
      }
      if (at_ == end_ && !Refill()) return false;
      std::uint8_t value = buffer_[at_++];
      unsigned count = byte & 0x3Fu;
      std::size_t kept = std::min<std::size_t>(count, length - pos);
      std::memset(line + pos, value, kept);
      pos += kept;
      runLeft_ = count - static_cast<unsigned>(kept);
      runValue_ = value;
    }
    return true;
  }

 private:
  bool Refill() {
    at_ = 0;
    end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
    return end_ > 0;
  }

  std::FILE* file_;
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  unsigned runLeft_ = 0;
  std::uint8_t runValue_ = 0;
  std::uint8_t buffer_[16384];
};

// ---- pixel functions --------------------------------------------------------

std::size_t RowStart(const Picture* picture, int y) {
  return static_cast<std::size_t>(y) * picture->BitPlanes.BytesPerRow;
}

int WriteEntry(std::uint8_t* colour, const Picture* picture, unsigned value) {
  std::memcpy(colour, picture->ColourTable + 4 * value, 4);
  return static_cast<int>(value);
}

int Read1(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::uint8_t byte = picture->BitPlanes.Plane[0][RowStart(picture, y) + (x >> 3)];
  return WriteEntry(colour, picture, (byte >> (7 - (x & 7))) & 1u);
}

int Read2(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::uint8_t byte = picture->BitPlanes.Plane[0][RowStart(picture, y) + (x >> 2)];
  return WriteEntry(colour, picture, (byte >> (6 - 2 * (x & 3))) & 3u);
}

template <int Planes>
int ReadPlanar(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::size_t at = RowStart(picture, y) + static_cast<std::size_t>(x >> 3);
  int shift = 7 - (x & 7);
  unsigned value = 0;
  for (int i = 0; i < Planes; ++i) value |= ((picture->BitPlanes.Plane[i][at] >> shift) & 1u) << i;
  return WriteEntry(colour, picture, value);
}

// Four bits a pixel, two pixels a byte, the leftmost in the high bits.
int Read4Packed(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::uint8_t byte = picture->BitPlanes.Plane[0][RowStart(picture, y) + (x >> 1)];
  return WriteEntry(colour, picture, (x & 1) == 0 ? byte >> 4 : byte & 0x0Fu);
}

int Read8(std::uint8_t* colour, const Picture* picture, int x, int y) {
  return WriteEntry(colour, picture, picture->BitPlanes.Plane[0][RowStart(picture, y) + static_cast<std::size_t>(x)]);
}

// True colour: a plane each of red, green and blue (a fourth, alpha, unused).
int ReadRgbPlanes(std::uint8_t* colour, const Picture* picture, int x, int y) {
  std::size_t at = RowStart(picture, y) + static_cast<std::size_t>(x);
  colour[0] = picture->BitPlanes.Plane[0][at];
  colour[1] = picture->BitPlanes.Plane[1][at];
  colour[2] = picture->BitPlanes.Plane[2][at];
  return 1;
}

struct PixelKind {
  int bits;
  int planes;
  PixelFunction read;
};

// By bits per plane and planes. The rarer products of depth 4 and 8 are read
// as the depth alone decides: 2 bits in 2 planes as bit planes, and 8 bits
// made of several planes as one plane of bytes.
constexpr PixelKind kPixelKinds[] = {
    {1, 1, Read1},         {2, 1, Read2},         {4, 1, Read4Packed},   {8, 1, Read8},
    {1, 2, ReadPlanar<2>}, {1, 3, ReadPlanar<3>}, {1, 4, ReadPlanar<4>}, {2, 2, ReadPlanar<2>},
    {1, 8, Read8},         {2, 4, Read8},         {4, 2, Read8},
    {8, 3, ReadRgbPlanes}, {8, 4, ReadRgbPlanes},
};

// Null for the kinds that are not read.
PixelFunction PcxPixelFunction(int bits, int planes) {
  for (const PixelKind& kind : kPixelKinds)
    if (kind.bits == bits && kind.planes == planes) return kind.read;
  return nullptr;
}

// ---- colour table -----------------------------------------------------------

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

// ---- reader -----------------------------------------------------------------

// One decoded file line: plane 0's bytes, then plane 1's, and so on.
std::uint8_t* lineBuffer = nullptr;
std::uint32_t lineBufferSize = 0;

void ReleaseLineBuffer() {
  MemFree(lineBuffer, lineBufferSize);
  lineBuffer = nullptr;
  lineBufferSize = 0;
}

// Bytes one plane's row must hold for the picture's width.
std::uint32_t RowBytesNeeded(PixelFunction read, int bits, int width) {
  auto w = static_cast<std::uint32_t>(width);
  if (read == Read8) return w;
  if (read == ReadPlanar<2>) return (w + 7) / 8;
  return (w * static_cast<std::uint32_t>(bits) + 7) / 8;
}

// A version 5 monochrome file with an all-zero header palette means black
// and white, as the writers of such files intend.
bool BlackAndWhite(const std::uint8_t* h, int depth) {
  if (h[kVersionAt] != 5 || depth != 1) return false;
  for (int i = 0; i < 48; ++i)
    if (h[kHeaderPaletteAt + i] != 0) return false;
  return true;
}

int ReadPcxInto(std::FILE* file, Picture* picture) {
  std::uint8_t h[kHeaderSize];
  if (!ReadItem(file, h, sizeof h)) return 0;
  auto width = static_cast<std::int16_t>(LittleWord(h + kXMaxAt) - LittleWord(h + kXMinAt) + 1);
  auto height = static_cast<std::int16_t>(LittleWord(h + kYMaxAt) - LittleWord(h + kYMinAt) + 1);
  picture->PcxBits = h[kBitsAt];
  picture->PcxPlanes = h[kPlanesAt];
  picture->Depth = static_cast<std::int16_t>(picture->PcxBits * picture->PcxPlanes);
  picture->BitPlanes.BytesPerRow = LittleWord(h + kBytesPerLineAt);
  picture->Width = width;
  picture->Height = height;
  if (!SizeFitsRecord(width, height, 0)) return 0;

  // Only the depths that can be read have a table; the others are refused below.
  int depth = picture->Depth;
  int colours = depth >= 1 && depth <= 8 ? 1 << depth : 0;
  if (colours != 0) {
    picture->ColourTable = static_cast<std::uint8_t*>(MemAlloc(static_cast<std::uint32_t>(colours) * 4, 0));
    if (picture->ColourTable == nullptr) return 0;
    picture->ColourCount = static_cast<std::int16_t>(colours);
  }
  if (colours > 16 && !ReadEndPalette(file, picture)) return 0;
  if (colours >= 1 && colours <= 16) PutEntries(picture, h + kHeaderPaletteAt, colours);
  if (BlackAndWhite(h, depth)) std::memset(picture->ColourTable + 4, 255, 3);
  picture->TypeCode = kTypePcx;

  PixelFunction readPixel = PcxPixelFunction(picture->PcxBits, picture->PcxPlanes);
  if (readPixel == nullptr) return Raise(kModule, 193, ErrUnsupported);
  // Rows shorter than the width needs would be read past their end.
  std::uint32_t rowBytes = picture->BitPlanes.BytesPerRow;
  if (rowBytes < RowBytesNeeded(readPixel, picture->PcxBits, width)) return 0;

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

  // Each plane's part of a line goes to its own plane; where the depth says
  // one plane of packed pixels, the line's first plane is all there is.
  PcxLineDecoder decoder(file);
  int keptPlanes = readPixel == Read1 || readPixel == Read2 || readPixel == Read8 || readPixel == Read4Packed
                       ? 1 : picture->PcxPlanes;
  for (int y = 0; y < height; ++y) {
    if (!decoder.DecodeLine(lineBuffer, lineLength)) return 0;
    std::size_t rowAt = static_cast<std::size_t>(y) * rowBytes;
    for (int i = 0; i < keptPlanes; ++i)
      std::memcpy(picture->BitPlanes.Plane[i] + rowAt, lineBuffer + static_cast<std::size_t>(i) * rowBytes, rowBytes);
  }
  return 1;
}

}  // namespace

// ---- description ------------------------------------------------------------

FileDescription DescribePcx(std::FILE* file) {
  std::uint8_t h[kHeaderSize];
  if (!ReadFileStart(file, h, sizeof h)) return {"PCX header cut short", true};
  int bits = h[kBitsAt], planes = h[kPlanesAt];
  std::string layout = std::to_string(bits) + (bits == 1 ? " bit" : " bits") + " in " + std::to_string(planes) +
                       (planes == 1 ? " plane" : " planes");
  PixelFunction read = PcxPixelFunction(bits, planes);
  if (read == nullptr) return {"PCX with " + layout + " is not supported", true};
  std::string text = "PCX version " + std::to_string(h[kVersionAt]) + ", " + layout;
  if (read == ReadRgbPlanes) text += planes == 4 ? " (true colour and alpha)" : " (true colour)";
  else text += " (" + std::to_string(1 << (bits * planes > 8 ? 8 : bits * planes)) + " colours)";
  return {text, false};
}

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
