/*
 * Checks a DIB header once and turns the DIB's pixels into the pixel format of a target surface.
 * ReadDibLayout fills a DibLayout, from which a DibConverter is built for one ColourTarget;
 * Convert and ConvertSampled then both go through Run, which picks a loop by source depth and
 * target format. For 8-bit sources the constructor prepares a device table, or copies it from the
 * one memo that all converters share. The converter keeps a reference to the layout and a pointer
 * to the target, so both must outlive it.
 */
#include "platform/gdi/dib_layout.h"

#include <cstring>

#include "platform/gdi/system_palette.h"
#include "platform/kernel.h"

namespace platform::gdi {
namespace {

constexpr DWORD kMinHeaderSize = 40;
constexpr DWORD kMaxHeaderSize = 1024;

bool Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

// The layout is written only after every check has passed, so a refused header leaves it as it
// was. Its colourTable points into the caller's info, which must stay in place while the layout is
// used.
bool ReadDibLayout(const BITMAPINFO* info, UINT colourUse, DibLayout* layout) {
  if (info == nullptr) return Refuse();
  const BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < kMinHeaderSize || header.biSize > kMaxHeaderSize) return Refuse();
  if (header.biPlanes != 1 || header.biCompression != BI_RGB) return Refuse();
  if (header.biBitCount != 8 && header.biBitCount != 24) return Refuse();
  if (colourUse != DIB_RGB_COLORS && colourUse != DIB_PAL_COLORS) return Refuse();
  if (header.biBitCount == 24 && colourUse == DIB_PAL_COLORS) return Refuse();  // no table to index
  if (header.biWidth <= 0 || header.biWidth > kMaxDibSide) return Refuse();
  // The lower bound also keeps the negation below from overflowing, as it would for the smallest
  // int.
  if (header.biHeight == 0 || header.biHeight > kMaxDibSide || header.biHeight < -kMaxDibSide) return Refuse();
  if (header.biBitCount == 8 && header.biClrUsed > 256) return Refuse();
  layout->width = header.biWidth;
  layout->topDown = header.biHeight < 0;
  layout->height = layout->topDown ? -header.biHeight : header.biHeight;
  layout->bitCount = header.biBitCount;
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, so 16 bytes.
  layout->stride = (static_cast<std::size_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
  layout->colourUse = colourUse;
  // The table is found by the header's own size, so headers longer than the minimum work too.
  layout->colourTable = reinterpret_cast<const std::uint8_t*>(info) + header.biSize;
  layout->tableEntries = header.biBitCount == 8 ? (header.biClrUsed != 0 ? static_cast<int>(header.biClrUsed) : 256) : 0;
  return true;
}

namespace {

// The device table of the last 8-bit DIB, kept while its colour table, the
// target and the palette's mapping stay the same: the viewer passes one
// table with every row it draws.
struct TableMemo {
  bool valid = false;
  PixelFormat format = PixelFormat::Rgb24;
  HPALETTE palette = nullptr;
  unsigned long mapping = 0;
  UINT colourUse = 0;
  std::vector<std::uint8_t> colourTable;
  std::array<std::uint8_t, 256 * 4> device{};

  // The sizes are compared before the bytes, so memcmp stays within the stored table.
  bool Matches(const DibLayout& dib, const ColourTarget& target, std::size_t tableBytes) const {
    return valid && format == target.Format() && palette == target.Palette() && mapping == MappingStamp() &&
           colourUse == dib.colourUse && colourTable.size() == tableBytes &&
           std::memcmp(colourTable.data(), dib.colourTable, tableBytes) == 0;
  }
};

TableMemo memo;

}  // namespace

DibConverter::DibConverter(const DibLayout& dib, ColourTarget* target)
    : dib_(dib), target_(target), format_(target->Format()) {
  if (dib.bitCount != 8) return;
  // Palette indices take two bytes an entry, RGB entries four.
  std::size_t tableBytes = static_cast<std::size_t>(dib.tableEntries) * (dib.colourUse == DIB_PAL_COLORS ? 2 : 4);
  if (memo.Matches(dib, *target, tableBytes)) {
    deviceTable_ = memo.device;
    return;
  }
  // Entries past the table are zero: black, or palette entry 0.
  for (int i = 0; i < 256; ++i) {
    DeviceValue value;
    // The entry is read only while i is below tableEntries, so a short table is not overrun.
    const std::uint8_t* entry = dib.colourTable + (dib.colourUse == DIB_PAL_COLORS ? i * 2 : i * 4);
    if (dib.colourUse == DIB_PAL_COLORS)
      value = target->FromPaletteIndex(i < dib.tableEntries ? static_cast<unsigned>(entry[0] | (entry[1] << 8)) : 0);
    else
      value = target->FromRgb(i < dib.tableEntries ? MakeRgb(entry[2], entry[1], entry[0]) : 0);
    // Each value has a four-byte slot whatever the target's pixel size; FromTable relies on that
    // spacing.
    StorePixel(&deviceTable_[static_cast<std::size_t>(i) * 4], format_, value);
  }
  memo.valid = true;
  memo.format = format_;
  memo.palette = target->Palette();
  // The stamp is read after the loop because looking colours up can move it; an earlier reading
  // could make the memo miss next time.
  memo.mapping = MappingStamp();
  memo.colourUse = dib.colourUse;
  memo.colourTable.assign(dib.colourTable, dib.colourTable + tableBytes);
  memo.device = deviceTable_;
}

// Gives the colour before any mapping to the device, treating values past the table as the
// constructor does: black, or palette entry 0. Palette indices are stored low byte first, so the
// bytes 5, 1 mean entry 261.
Rgb DibConverter::SourceRgb(const std::uint8_t* row, int x) const {
  if (dib_.bitCount == 8) {
    int i = row[x];
    if (i >= dib_.tableEntries) i = -1;  // past the table: zero
    if (dib_.colourUse == DIB_PAL_COLORS)
      return target_->PaletteEntryRgb(i < 0 ? 0 : static_cast<unsigned>(dib_.colourTable[i * 2] | (dib_.colourTable[i * 2 + 1] << 8)));
    if (i < 0) return 0;
    const std::uint8_t* entry = dib_.colourTable + i * 4;
    return MakeRgb(entry[2], entry[1], entry[0]);
  }
  const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
  return MakeRgb(p[2], p[1], p[0]);
}

// The pixel size is a template argument, so the byte copies are settled at compile time. The
// lambda advances out itself, which lets both loops share it.
template <int Bytes>
void DibConverter::FromTable(const std::uint8_t* row, const int* columns, int x, int count, std::uint8_t* out) const {
  const std::uint8_t* table = deviceTable_.data();
  auto put = [&](std::uint8_t value) {
    const std::uint8_t* device = table + static_cast<std::size_t>(value) * 4;
    out[0] = device[0];
    if constexpr (Bytes > 1) out[1] = device[1];
    if constexpr (Bytes > 2) out[2] = device[2];
    out += Bytes;
  };
  if (columns != nullptr) {
    for (int i = 0; i < count; ++i) put(row[columns[i]]);
  } else {
    for (int i = 0; i < count; ++i) put(row[x + i]);
  }
}

// The offset callable gives the byte position of pixel i within the row. Sampled says that columns
// may come in any order, so even an early pixel may be the last of its row.
template <bool Sampled, typename Offset>
void DibConverter::TrueColourPixels(const std::uint8_t* row, Offset offset, int count, std::uint8_t* out) {
  switch (format_) {
    case PixelFormat::Rgb24: {
      // Blue, green, red and the next byte as one word, turned round and
      // stored whole; the next pixel overwrites the spare byte. Where a row
      // ends the bytes are taken and put one by one.
      // Contiguous pixels before the last one always have a byte after them.
      const std::size_t stride = Sampled ? dib_.stride : ~std::size_t{0};
      // Source bytes 10 20 30 40 (hex) load as 0x40302010, swap to 0x10203040 and shift to
      // 0x00102030, which is stored as 30 20 10 00. With a stride of 12, column 3 starts at byte 9
      // and 9 + 4 passes the end, so it is read bytewise.
      auto swapped = [&](int i) {
        std::size_t at = offset(i);
        const std::uint8_t* p = row + at;
        if (at + 4 > stride) return static_cast<std::uint32_t>(p[2] | (p[1] << 8) | (p[0] << 16));
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return __builtin_bswap32(word) >> 8;
      };
      int i = 0;
      // Stops one pixel short because each store writes four bytes; for the last pixel the fourth
      // would fall outside the output.
      for (; i + 1 < count; ++i, out += 3) {
        std::uint32_t word = swapped(i);
        std::memcpy(out, &word, 4);
      }
      if (i < count) {
        const std::uint8_t* p = row + offset(i);
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
      }
      return;
    }
    case PixelFormat::Rgb565:
      for (int i = 0; i < count; ++i, out += 2) {
        const std::uint8_t* p = row + offset(i);
        std::uint32_t value = PackRgb565(p[2], p[1], p[0]);
        out[0] = static_cast<std::uint8_t>(value);
        out[1] = static_cast<std::uint8_t>(value >> 8);
      }
      return;
    default:
      for (int i = 0; i < count; ++i, ++out) {
        const std::uint8_t* p = row + offset(i);
        *out = static_cast<std::uint8_t>(MapRgb(MakeRgb(p[2], p[1], p[0])));
      }
      return;
  }
}

void DibConverter::FromTrueColour(const std::uint8_t* row, const int* columns, int x, int count, std::uint8_t* out) {
  if (columns != nullptr)
    TrueColourPixels<true>(row, [columns](int i) { return static_cast<std::size_t>(columns[i]) * 3; }, count, out);
  else
    TrueColourPixels<false>(row, [x](int i) { return static_cast<std::size_t>(x + i) * 3; }, count, out);
}

// Nothing is clipped here: the caller must keep the columns inside the row and give out room for
// count pixels.
void DibConverter::Run(const std::uint8_t* row, const int* columns, int x, int count, std::uint8_t* out) {
  if (dib_.bitCount != 8) return FromTrueColour(row, columns, x, count, out);
  switch (BytesPerPixel(format_)) {
    case 3: return FromTable<3>(row, columns, x, count, out);
    case 2: return FromTable<2>(row, columns, x, count, out);
    default: return FromTable<1>(row, columns, x, count, out);
  }
}

void DibConverter::Convert(const std::uint8_t* row, int x, int count, std::uint8_t* out) {
  Run(row, nullptr, x, count, out);
}

void DibConverter::ConvertSampled(const std::uint8_t* row, const int* columns, int count, std::uint8_t* out) {
  Run(row, columns, 0, count, out);
}

}  // namespace platform::gdi
