// StretchDIBits: a DIB rectangle scaled onto a DC's surface, by the DC's
// stretch mode.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/device_contexts.h"
#include "platform/gdi/dib_layout.h"
#include "platform/kernel.h"

using namespace platform::gdi;

namespace {

// One axis of a stretch: destination pixel j (of count) samples source
// offset floor(j * sourceCount / count), mirrored when the signs differ.
struct Axis {
  long long destFirst = 0;  // leftmost (topmost) destination pixel
  long long count = 0;
  long long sourceFirst = 0;  // leftmost source pixel, DIB columns or rows from the top
  long long sourceCount = 0;
  // destFirst and sourceFirst are the low ends whatever the signs were, so this flag alone keeps
  // the direction.
  bool mirrored = false;

  // Source offsets [*first, *end) that destination pixel j stands for.
  void Range(long long j, long long* first, long long* end) const {
    // Reducing 10 source pixels to 4, j = 1 gives a = 10 / 4 = 2 and b = 20 / 4 = 5, the offsets 2
    // to 4; mirrored they are 5 to 7.
    long long a = j * sourceCount / count, b = (j + 1) * sourceCount / count;
    // When enlarging, both divisions can give the same offset: 2 pixels to 5, j = 1 gives 0 and 0.
    // The range must still hold one pixel.
    if (b <= a) b = a + 1;
    if (mirrored) {
      *first = sourceCount - b;
      *end = sourceCount - a;
    } else {
      *first = a;
      *end = b;
    }
  }
  // Mirroring turns the range round, so the pixel that was its first is now its last. In the
  // example of 10 to 4, j = 1 samples offset 2, or mirrored 10 - 1 - 2 = 7.
  long long Sample(long long j) const {
    long long first, end;
    Range(j, &first, &end);
    return sourceFirst + (mirrored ? end - 1 : first);
  }
};

// A negative extent runs leftwards (upwards) from the given origin.
void Normalise(long long origin, long long extent, long long* first, long long* count) {
  *count = std::llabs(extent);
  *first = extent < 0 ? origin + extent + 1 : origin;
}

// Origin 9 with extent -4 becomes first 6 and count 4, covering 6 to 9. Two negative extents
// cancel out and the picture is not mirrored.
Axis MakeAxis(int dest, int destExtent, long long source, int sourceExtent) {
  Axis axis;
  Normalise(dest, destExtent, &axis.destFirst, &axis.count);
  Normalise(source, sourceExtent, &axis.sourceFirst, &axis.sourceCount);
  axis.mirrored = (destExtent < 0) != (sourceExtent < 0);
  return axis;
}

// Destination pixels j in [*first, *end) land on the surface (0..limit) and
// sample a source pixel inside the DIB (0..sourceLimit).
void UsableRange(const Axis& axis, long long limit, long long sourceLimit, long long* first, long long* end) {
  *first = std::max<long long>(0, -axis.destFirst);
  *end = std::min<long long>(axis.count, limit - axis.destFirst);
  while (*first < *end && (axis.Sample(*first) < 0 || axis.Sample(*first) >= sourceLimit)) ++*first;
  while (*end > *first && (axis.Sample(*end - 1) < 0 || axis.Sample(*end - 1) >= sourceLimit)) --*end;
}

// row counts from the top of the picture and must lie inside the DIB; ScanLineOfRow finds where
// that row is stored.
const std::uint8_t* RowBits(const DibLayout& dib, const void* bits, long long row) {
  return static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(ScanLineOfRow(dib, static_cast<int>(row))) * dib.stride;
}

// The dropped pixels of a reduction joined into one colour by the mode.
class Combiner {
 public:
  explicit Combiner(int mode) : mode_(mode) {}
  void Add(Rgb colour) {
    // The first colour starts both values off, because an and_ that began at 0 would stay 0.
    if (count_++ == 0) {
      and_ = or_ = colour;
    } else {
      and_ &= colour;
      or_ |= colour;
    }
    red_ += RedOf(colour);
    green_ += GreenOf(colour);
    blue_ += BlueOf(colour);
  }
  // BLACKONWHITE lets dark bits win, so black and white give black; WHITEONBLACK gives white.
  // Other modes take the mean of each channel, rounded down. At least one colour must have been
  // added, since the mean divides by count_.
  Rgb Result() const {
    if (mode_ == BLACKONWHITE) return and_;
    if (mode_ == WHITEONBLACK) return or_;
    return MakeRgb(static_cast<unsigned>(red_ / count_), static_cast<unsigned>(green_ / count_),
                   static_cast<unsigned>(blue_ / count_));
  }

 private:
  int mode_;
  long long count_ = 0;
  Rgb and_ = 0, or_ = 0;
  long long red_ = 0, green_ = 0, blue_ = 0;
};

Rgb CombinedColour(const DibLayout& dib, const void* bits, const DibConverter& converter, const Axis& across,
                   const Axis& down, long long column, long long row, int mode) {
  long long c0, c1, r0, r1;
  across.Range(column, &c0, &c1);
  down.Range(row, &r0, &r1);
  Combiner combiner(mode);
  // The block of a pixel at the DIB's edge can reach outside it, and those pixels are skipped.
  // UsableRange has made sure that the sampled pixel, which is part of the block, lies inside, so
  // the combiner gets at least one colour.
  for (long long r = r0; r < r1; ++r) {
    long long sourceRow = down.sourceFirst + r;
    if (sourceRow < 0 || sourceRow >= dib.height) continue;
    const std::uint8_t* rowBits = RowBits(dib, bits, sourceRow);
    for (long long c = c0; c < c1; ++c) {
      long long sourceColumn = across.sourceFirst + c;
      if (sourceColumn >= 0 && sourceColumn < dib.width) combiner.Add(converter.SourceRgb(rowBits, static_cast<int>(sourceColumn)));
    }
  }
  return combiner.Result();
}

}  // namespace

// Both axes are cut down to the usable pixels first. Rows are then either sampled whole by the
// converter or, for a reduction in a combining mode, built pixel by pixel from blocks of source
// pixels.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSource, int ySource,
                  int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info, UINT colourUse,
                  DWORD rop) {
  DeviceContext* context = FindDc(dc);
  if (context == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  DibLayout dib;
  if (bits == nullptr || !ReadDibLayout(info, colourUse, &dib)) return 0;
  // Zero extents must not get further, because Axis::Range divides by the destination count. The
  // upper bound keeps that count within reason for the products there.
  if (rop != SRCCOPY || destWidth == 0 || destHeight == 0 || sourceWidth == 0 || sourceHeight == 0 ||
      std::llabs(destWidth) > kMaxDibSide * 16LL || std::llabs(destHeight) > kMaxDibSide * 16LL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DrawTarget target = DrawTargetOf(*context);
  if (target.surface == nullptr) return 0;
  Surface& surface = *target.surface;
  int mode = context->stretchMode;
  ColourTarget colours = ColoursOf(*context, surface.format);
  DibConverter converter(dib, &colours);

  Axis across = MakeAxis(xDest, destWidth, xSource, sourceWidth);
  Axis down = MakeAxis(yDest, destHeight, ySource, sourceHeight);
  // In a bottom-up DIB the source origin is the rectangle's lower-left corner.
  if (!dib.topDown) down.sourceFirst = dib.height - down.sourceFirst - down.sourceCount;

  long long j0, j1, i0, i1;
  UsableRange(across, surface.width, dib.width, &j0, &j1);
  UsableRange(down, surface.height, dib.height, &i0, &i1);
  int bytes = surface.PixelBytes();
  // One shrinking axis is enough to combine. The other axis then has ranges of a single pixel, so
  // it adds nothing extra.
  bool reducing = across.sourceCount > across.count || down.sourceCount > down.count;
  std::vector<int> columns;
  if (j0 < j1) columns.resize(static_cast<std::size_t>(j1 - j0));
  // The sampled columns are the same for each row, so their divisions are done once here.
  for (long long j = j0; j < j1; ++j) columns[static_cast<std::size_t>(j - j0)] = static_cast<int>(across.Sample(j));
  for (long long i = i0; i < i1 && j0 < j1; ++i) {
    // UsableRange starts at -destFirst when the rectangle begins off the surface, so neither sum
    // is negative: with destFirst -3, i0 is at least 3.
    std::uint8_t* out = surface.Row(static_cast<int>(down.destFirst + i)) + static_cast<std::size_t>(across.destFirst + j0) * bytes;
    // Without a reduction no source pixel is dropped and there is nothing to combine, so sampling
    // serves every mode.
    if (mode == COLORONCOLOR || !reducing) {
      converter.ConvertSampled(RowBits(dib, bits, down.Sample(i)), columns.data(), static_cast<int>(j1 - j0), out);
      continue;
    }
    for (long long j = j0; j < j1; ++j, out += bytes)
      StorePixel(out, surface.format, colours.FromRgb(CombinedColour(dib, bits, converter, across, down, j, i, mode)));
  }
  NoteDrawn(target, across.destFirst + j0, down.destFirst + i0, across.destFirst + j1, down.destFirst + i1);
  // Clipping does not change the answer: it is the full source height even when only part of the
  // rectangle was on the surface.
  return static_cast<int>(std::llabs(sourceHeight));
}
