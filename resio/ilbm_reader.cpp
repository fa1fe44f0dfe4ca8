#include "resio/ilbm_reader.h"

#include <algorithm>
#include <cstring>

#include "exec/byteorder.h"
#include "exec/errors.h"
#include "exec/memory.h"
#include "resio/byterun1.h"
#include "resio/iff_chunks.h"
#include "resio/planes.h"
#include "resio/raise.h"

namespace {

constexpr int kMaxColours = 256;
constexpr int kBodyBufferSize = 1024;
constexpr std::uint8_t kMaskPlane = 1;

// The BMHD chunk as it stands in the file (big-endian fields).
struct BitmapHeader {
  std::uint8_t bytes[20];
  int Width() const { return SwapWord(Field(0)); }
  int Height() const { return SwapWord(Field(2)); }
  int Planes() const { return bytes[8]; }
  int Masking() const { return bytes[9]; }
  int Compression() const { return bytes[10]; }

 private:
  std::uint16_t Field(int at) const {
    std::uint16_t value;
    std::memcpy(&value, bytes + at, 2);
    return value;
  }
};

struct IlbmProperties {
  std::int16_t headerFound;
  std::int16_t colourCount;
  BitmapHeader bitmapHeader;
  std::uint8_t colourMap[kMaxColours][4];
  std::uint32_t displayMode;
  Picture* target;
};

// Program-wide: its first row-bytes bytes take the rows of planes the picture
// does not keep; the rest holds BODY data read ahead.
std::uint8_t bodyBuffer[kBodyBufferSize];

std::int32_t ReadColourMap(IffGroup* form, IlbmProperties* properties) {
  int n = std::min<int>(form->ChunkSize / 3, properties->colourCount);
  properties->colourCount = static_cast<std::int16_t>(n);
  std::uint8_t rgb[kMaxColours * 3];
  std::int32_t status = ReadChunkBytes(form, rgb, 3 * n);
  if (status != kIffGoOn) return status;
  for (int i = 0; i < n; ++i) std::memcpy(properties->colourMap[i], rgb + 3 * i, 3);
  return kIffGoOn;
}

// The least ByteRun1 data a row can take: one control and one data byte per
// 128 bytes of output.
std::int64_t LeastRowData(int rowBytes, int compression) {
  return compression == 0 ? rowBytes : 2 * ((rowBytes + 127) / 128);
}

// BODY data waiting in the read-ahead part of the body buffer.
struct ReadAhead {
  std::uint8_t* area;
  int capacity;
  int start = 0;
  int count = 0;

  std::int32_t FillTo(IffGroup* form, int wanted) {
    if (count >= wanted) return kIffGoOn;
    std::memmove(area, area + start, static_cast<std::size_t>(count));
    start = 0;
    int more = std::min(capacity - count, form->ChunkSize - form->BytesRead);
    std::int32_t status = ReadChunkBytes(form, area + count, more);
    if (status == kIffGoOn) count += more;
    return status;
  }
};

std::int32_t ReadBody(IffGroup* form, const BitmapHeader& header, BitPlanes* planes) {
  int rowBytes = PlaneRowBytes(header.Width());
  int packedLimit = rowBytes + ((rowBytes + 127) >> 7);
  int rows = std::min<int>(header.Height(), planes->RowCount);
  int planesInFile = header.Planes() + (header.Masking() == kMaskPlane ? 1 : 0);
  if (rowBytes != planes->BytesPerRow) return kIffNotHandled;

  ReadAhead waiting{bodyBuffer + rowBytes, kBodyBufferSize - rowBytes};
  std::uint8_t* kept[kMaxPlanes + 1];
  for (int i = 0; i < planesInFile; ++i) kept[i] = i < planes->PlaneCount ? planes->Plane[i] : nullptr;
  for (int y = 0; y < rows; ++y) {
    for (int i = 0; i < planesInFile; ++i) {
      std::int32_t status = waiting.FillTo(form, packedLimit);
      if (status != kIffGoOn) return status;
      std::uint8_t* to = kept[i] != nullptr ? kept[i] + static_cast<std::size_t>(y) * rowBytes : bodyBuffer;
      const std::uint8_t* from = waiting.area + waiting.start;
      if (header.Compression() == 0) {
        if (waiting.count < rowBytes) return kIffBadForm;
        std::memcpy(to, from, static_cast<std::size_t>(rowBytes));
        from += rowBytes;
      } else if (UnpackRow(&from, &to, waiting.count, rowBytes) != 0) {
        return kIffBadForm;
      }
      int used = static_cast<int>(from - (waiting.area + waiting.start));
      waiting.start += used;
      waiting.count -= used;
    }
  }
  return kIffGoOn;
}

// The checks that need no planes come first, so that nothing is allocated
// for a picture that cannot be read.
std::int32_t CheckBody(const IffGroup* form, const BitmapHeader& header) {
  int rowBytes = PlaneRowBytes(header.Width());
  int packedLimit = rowBytes + ((rowBytes + 127) >> 7);
  int planesInFile = header.Planes() + (header.Masking() == kMaskPlane ? 1 : 0);
  if (header.Width() > INT16_MAX || header.Height() > INT16_MAX) return kIffNotHandled;
  if (header.Compression() > 1 || 2 * packedLimit > kBodyBufferSize || planesInFile > kMaxPlanes)
    return kIffNotHandled;
  std::int64_t least = LeastRowData(rowBytes, header.Compression()) * header.Height() * planesInFile;
  if (least > form->ChunkSize) return kIffBadForm;
  return kIffGoOn;
}

std::int32_t ReadBodyChunk(IffGroup* form, IlbmProperties* properties) {
  if (!properties->headerFound) return kIffBadForm;
  const BitmapHeader& header = properties->bitmapHeader;
  std::int32_t status = CheckBody(form, header);
  if (status != kIffGoOn) return status;
  Picture* picture = properties->target;
  picture->Width = static_cast<std::int16_t>(header.Width());
  picture->Height = static_cast<std::int16_t>(header.Height());
  picture->Depth = static_cast<std::int16_t>(header.Planes());
  if (!AllocPlanes(&picture->BitPlanes, header.Width(), header.Height(), header.Planes())) return kIffNotHandled;
  status = ReadBody(form, header, &picture->BitPlanes);
  return status == kIffGoOn ? kIffDone : status;
}

std::int32_t ReadFormChunks(IffGroup* form, IlbmProperties* properties) {
  std::int32_t status = kIffGoOn;
  while (status >= 0) {
    std::int32_t id = NextChunk(form);
    if (id == kIffEndOfGroup) return kIffBadForm;
    if (id < 0) return id;
    if (id == ChunkId("BMHD")) {
      properties->headerFound = 1;
      status = ReadChunkBytes(form, properties->bitmapHeader.bytes, sizeof properties->bitmapHeader.bytes);
    } else if (id == ChunkId("CAMG")) {
      std::uint32_t mode = 0;
      status = ReadChunkBytes(form, &mode, 4);
      if (status == kIffGoOn) properties->displayMode = SwapLong(mode);
    } else if (id == ChunkId("CMAP")) {
      properties->colourCount = kMaxColours;
      status = ReadColourMap(form, properties);
    } else if (id == ChunkId("BODY")) {
      status = ReadBodyChunk(form, properties);
    }
  }
  return status;
}

std::int32_t ReadForm(std::FILE* file, IlbmProperties* properties) {
  IffGroup fileLevel;
  std::int32_t status = OpenFileLevel(&fileLevel, file);
  if (status != kIffGoOn) return status;
  std::int32_t id = NextChunk(&fileLevel);
  if (id < 0) return id;
  if (id != ChunkId("FORM") || fileLevel.Subtype != ChunkId("ILBM")) return kIffBadStructure;
  IffGroup form;
  status = OpenGroupContents(&form, &fileLevel);
  if (status != kIffGoOn) return status;
  status = ReadFormChunks(&form, properties);
  if (status == kIffDone) CloseGroupContents(&form);
  return status;
}

}  // namespace

int ReadIlbm(std::FILE* file, Picture* picture) {
  IlbmProperties properties{};
  properties.target = picture;
  if (ReadForm(file, &properties) != kIffDone) return Raise("resio/READPICT", 346, ErrBadStructure);

  picture->FormatMode = static_cast<std::int32_t>(properties.displayMode);
  if (properties.colourCount != 0) {
    auto bytes = static_cast<std::uint32_t>(properties.colourCount) * 4;
    picture->ColourTable = static_cast<std::uint8_t*>(MemAlloc(bytes, 0));
    if (picture->ColourTable == nullptr) return 0;
    picture->ColourCount = properties.colourCount;
    std::memcpy(picture->ColourTable, properties.colourMap, bytes);
  }
  return 1;
}
