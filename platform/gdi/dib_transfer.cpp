// Loading DIB scan lines into a bitmap or straight onto a DC's surface.
#include <algorithm>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/dib_layout.h"
#include "platform/kernel.h"

using namespace platform::gdi;

namespace {

struct ScanRange {
  int first = 0;
  int end = 0;  // one past the last
  int Count() const { return end > first ? end - first : 0; }
};

// The scan lines the caller's buffer holds that exist in the DIB.
ScanRange GivenScanLines(const DibLayout& dib, UINT firstLine, UINT lineCount) {
  long long first = firstLine, end = static_cast<long long>(firstLine) + lineCount;
  return {static_cast<int>(std::min<long long>(first, dib.height)),
          static_cast<int>(std::min<long long>(end, dib.height))};
}

// The buffer begins with scan line firstLine, so that is subtracted before scaling by the stride.
const std::uint8_t* ScanLineBits(const DibLayout& dib, const void* bits, UINT firstLine, int scanLine) {
  return static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(scanLine - static_cast<int>(firstLine)) * dib.stride;
}

}  // namespace

// The DC supplies only the colours; the pixels go into the bitmap, in the bitmap's own format.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT firstLine, UINT lineCount, const void* bits, const BITMAPINFO* info,
              UINT colourUse) {
  DeviceContext* context = FindDc(dc);
  Bitmap* target = FindBitmap(bitmap);
  if (context == nullptr || target == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  DibLayout dib;
  if (bits == nullptr || !ReadDibLayout(info, colourUse, &dib)) return 0;
  Surface& surface = target->surface;
  ColourTarget colours = ColoursOf(*context, surface.format);
  DibConverter converter(dib, &colours);
  ScanRange scans = GivenScanLines(dib, firstLine, lineCount);
  int width = std::min(dib.width, surface.width);
  for (int s = scans.first; s < scans.end; ++s) {
    int row = RowOfScanLine(dib, s);
    // Rows are counted from the top on both sides, so a DIB taller than the bitmap loses its
    // bottom rows. Lines skipped here still count in the result.
    if (row < surface.height) converter.Convert(ScanLineBits(dib, bits, firstLine, s), 0, width, surface.Row(row));
  }
  return scans.Count();
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSource, int ySource,
                      UINT firstLine, UINT lineCount, const void* bits, const BITMAPINFO* info, UINT colourUse) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  DibLayout dib;
  if (bits == nullptr || !ReadDibLayout(info, colourUse, &dib)) return 0;
  DrawTarget target = DrawTargetOf(*context);
  if (target.surface == nullptr) return 0;
  Surface& surface = *target.surface;
  ColourTarget colours = ColoursOf(*context, surface.format);
  DibConverter converter(dib, &colours);
  ScanRange scans = GivenScanLines(dib, firstLine, lineCount);
  // The unsigned sizes are capped before they enter the signed arithmetic below.
  long long w = std::min<long long>(width, kMaxDibSide), h = std::min<long long>(height, kMaxDibSide);
  // Columns of the source rectangle that exist in the DIB and land on the surface.
  long long firstColumn = std::max<long long>({xSource, 0, static_cast<long long>(xSource) - xDest});
  // With xSource 10, xDest -4, width 20, a 100-wide DIB and a 50-wide surface, the columns run
  // from max(10, 0, 14) = 14 to min(30, 100, 64) = 30, and column 14 lands at x = 0.
  long long endColumn = std::min<long long>({static_cast<long long>(xSource) + w, dib.width,
                                              static_cast<long long>(xSource) + surface.width - xDest});
  int bytes = surface.PixelBytes();
  // Starts out inverted, so the first row that is converted sets both ends.
  long long firstRow = surface.height, endRow = 0;
  for (int s = std::max<long long>(scans.first, ySource); s < scans.end && s < ySource + h; ++s) {
    // The source rectangle's origin is its lower-left corner in a bottom-up DIB.
    long long row = dib.topDown ? yDest + (s - ySource) : yDest + (h - 1) - (s - ySource);
    // Skips instead of stopping, because rows run upwards for a bottom-up DIB and later scan lines
    // may still land on the surface.
    if (row < 0 || row >= surface.height || firstColumn >= endColumn) continue;
    firstRow = std::min(firstRow, row);
    endRow = std::max(endRow, row + 1);
    std::uint8_t* out = surface.Row(static_cast<int>(row)) + static_cast<std::size_t>(xDest + firstColumn - xSource) * bytes;
    converter.Convert(ScanLineBits(dib, bits, firstLine, s), static_cast<int>(firstColumn),
                      static_cast<int>(endColumn - firstColumn), out);
  }
  // Moves source columns to surface columns, so the window is told only of the part actually
  // converted.
  long long shift = static_cast<long long>(xDest) - xSource;
  NoteDrawn(target, firstColumn + shift, firstRow, endColumn + shift, endRow);
  return scans.Count();
}
