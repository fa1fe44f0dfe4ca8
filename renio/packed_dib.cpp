/*
 * Turns a picture into an 8-bit bitmap held in one contiguous block of header, colour table and
 * pixel rows. ConvertPictureToDib allocates a small descriptor and then the block, fills the parts
 * and hands the descriptor to the caller, who releases both with FreeDib. When an allocation fails
 * it frees what it already had, tells the owner window and returns null.
 */
#include "renio/packed_dib.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel.h"
#include "platform/user.h"
#include "resio/picture.h"

PackedDib* CurrentDib = nullptr;

namespace {

constexpr std::size_t kHeaderBytes = 40;
constexpr std::size_t kColourTableBytes = 256 * 4;
constexpr const char* kCaption = "Vistrel";

void FillHeader(BITMAPINFOHEADER* header, int width, int height) {
  std::memset(header, 0, kHeaderBytes);
  header->biSize = 40;
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 8;
  header->biCompression = BI_RGB;
}

void FillColourTable(RGBQUAD* table, const Picture* picture) {
  // A picture without a table counts as having 0 colours and a larger table is cut at 256. The
  // entries left over are made black below.
  const int count = std::min<int>(picture->ColourTable != nullptr ? picture->ColourCount : 0, 256);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* entry = picture->ColourTable + 4 * i;
    // RGBQUAD starts with blue while the picture's table starts with red, hence the reversed
    // indices.
    table[i] = RGBQUAD{entry[2], entry[1], entry[0], 0};
  }
  for (int i = std::max(count, 0); i < 256; ++i) table[i] = RGBQUAD{0, 0, 0, 0};
}

// The picture's own colour indices, bottom row first.
void FillRows(std::uint8_t* bits, std::int32_t stride, const Picture* picture, int width, int height) {
  std::uint8_t colour[4];
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bits + static_cast<std::size_t>(stride) * (height - 1 - y);
    // ReadPixel returns the index, which is kept; the colour it writes is ignored.
    for (int x = 0; x < width; ++x) row[x] = static_cast<std::uint8_t>(picture->ReadPixel(colour, picture, x, y));
  }
}

}  // namespace

PackedDib* ConvertPictureToDib(HWND owner, const Picture* picture) {
  // C-heap blocks come from the platform's local memory, so failures can be injected in tests.
  auto* dib = static_cast<PackedDib*>(LocalAlloc(LPTR, sizeof(PackedDib)));
  if (dib == nullptr) {
    MessageBoxA(owner, "Cannot allocate DIB", kCaption, MB_OK);
    return nullptr;
  }
  const int width = std::max<int>(picture->Width, 0);
  const int height = std::max<int>(picture->Height, 0);
  // A width of 5 gives a stride of 8, leaving 3 padding bytes per row.
  dib->Stride = DibStride(width);
  const std::size_t pixelBytes = static_cast<std::size_t>(dib->Stride) * height;
  auto* block = static_cast<std::uint8_t*>(LocalAlloc(LMEM_FIXED, pixelBytes + kColourTableBytes + kHeaderBytes));
  if (block == nullptr) {
    LocalFree(dib);
    MessageBoxA(owner, "Cannot allocate bitmap", kCaption, MB_OK);
    return nullptr;
  }
  dib->Header = reinterpret_cast<BITMAPINFO*>(block);
  FillHeader(&dib->Header->bmiHeader, width, height);
  FillColourTable(reinterpret_cast<RGBQUAD*>(block + kHeaderBytes), picture);
  dib->Bits = block + kHeaderBytes + kColourTableBytes;
  // LMEM_FIXED memory is not cleared, so this sets the padding, and all pixels of a picture
  // without a reader, to index 0.
  std::memset(dib->Bits, 0, pixelBytes);
  if (picture->ReadPixel != nullptr) FillRows(dib->Bits, dib->Stride, picture, width, height);
  return dib;
}

void FreeDib(PackedDib* dib) {
  if (dib == nullptr) return;
  // Header is the start of the block, so this also frees the colour table and the rows behind
  // Bits.
  if (dib->Header != nullptr) LocalFree(dib->Header);
  LocalFree(dib);
}
