// Reading device-independent bitmaps: the header checked once, where each
// scan line is, and the conversion of DIB pixels into device pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/gdi.h"
#include "platform/gdi/colour_mapping.h"

namespace platform::gdi {

struct DibLayout {
  int width = 0;
  int height = 0;  // rows, whatever the header's sign
  bool topDown = false;
  int bitCount = 0;  // 8 or 24
  std::size_t stride = 0;
  UINT colourUse = DIB_RGB_COLORS;
  const std::uint8_t* colourTable = nullptr;
  int tableEntries = 0;
};

constexpr int kMaxDibSide = 1 << 16;

// False (and ERROR_INVALID_PARAMETER) for anything but an uncompressed 8- or
// 24-bit DIB of a sane size with a colour use the depth allows.
bool ReadDibLayout(const BITMAPINFO* info, UINT colourUse, DibLayout* layout);

// Scan line s counts from the bottom of a bottom-up DIB, from the top of a
// top-down one; rows here count from the top.
inline int RowOfScanLine(const DibLayout& dib, int scanLine) {
  return dib.topDown ? scanLine : dib.height - 1 - scanLine;
}
inline int ScanLineOfRow(const DibLayout& dib, int row) { return dib.topDown ? row : dib.height - 1 - row; }

// Turns DIB pixels into the device pixels of one target. An 8-bit DIB goes
// through a 256-entry table made once; a 24-bit one is mapped pixel by pixel.
class DibConverter {
 public:
  DibConverter(const DibLayout& dib, ColourTarget* target);

  // count pixels from source column x on.
  void Convert(const std::uint8_t* sourceRow, int x, int count, std::uint8_t* out);
  // Pixel i of out takes source column columns[i].
  void ConvertSampled(const std::uint8_t* sourceRow, const int* columns, int count, std::uint8_t* out);
  // The colour of one source pixel, through the DIB's table.
  Rgb SourceRgb(const std::uint8_t* sourceRow, int x) const;
  DeviceValue MapRgb(Rgb colour) { return target_->FromRgb(colour); }

 private:
  void Run(const std::uint8_t* sourceRow, const int* columns, int x, int count, std::uint8_t* out);
  template <int Bytes>
  void FromTable(const std::uint8_t* sourceRow, const int* columns, int x, int count, std::uint8_t* out) const;
  void FromTrueColour(const std::uint8_t* sourceRow, const int* columns, int x, int count, std::uint8_t* out);
  template <bool Sampled, typename Offset>
  void TrueColourPixels(const std::uint8_t* sourceRow, Offset offset, int count, std::uint8_t* out);

  const DibLayout& dib_;
  ColourTarget* target_;
  PixelFormat format_;
  std::array<std::uint8_t, 256 * 4> deviceTable_{};  // device bytes per 8-bit value
};

}  // namespace platform::gdi
