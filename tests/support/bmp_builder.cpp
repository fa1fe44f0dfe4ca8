#include "tests/support/bmp_builder.h"

#include <algorithm>

namespace fixtures {

std::size_t BmpRowBytes(int bitCount, int width) {
  return ((static_cast<std::size_t>(bitCount) * static_cast<std::size_t>(width) + 31) >> 3) & ~std::size_t{3};
}

Bytes BmpFile::Build() const {
  bool windows = header == BmpHeader::Windows;
  std::uint32_t infoSize = headerSize.value_or(windows ? 40 : 12);
  std::size_t entrySize = windows ? 4 : 3;
  std::size_t masksAfter = windows && infoSize < 52 ? 4 * masks.size() : 0;
  std::uint32_t offset =
      static_cast<std::uint32_t>(14 + infoSize + masksAfter + palette.size() * entrySize + gapBeforePixels);
  std::uint32_t total = offset + static_cast<std::uint32_t>(pixels.size());

  Bytes out;
  PutText(out, "BM");
  PutLittle32(out, fileSizeField.value_or(total));
  PutLittle32(out, 0);
  PutLittle32(out, pixelOffsetField.value_or(offset));
  PutLittle32(out, infoSize);
  std::size_t headerStart = out.size() - 4;
  if (windows) {
    PutLittle32(out, static_cast<std::uint32_t>(width));
    PutLittle32(out, static_cast<std::uint32_t>(height));
    PutLittle16(out, 1);
    PutLittle16(out, bitCount);
    PutLittle32(out, compression);
    PutLittle32(out, imageSize.value_or(static_cast<std::uint32_t>(pixels.size())));
    PutLittle32(out, 2835);
    PutLittle32(out, 2835);
    PutLittle32(out, coloursUsed);
    PutLittle32(out, 0);
  } else {
    PutLittle16(out, static_cast<std::uint32_t>(width));
    PutLittle16(out, static_cast<std::uint32_t>(height));
    PutLittle16(out, 1);
    PutLittle16(out, bitCount);
  }
  // A header size other than the two kinds still gets its bytes.
  out.resize(headerStart + std::max<std::size_t>(infoSize, 4), 0);
  for (std::size_t i = 0; windows && infoSize >= 52 && i < masks.size() && 40 + 4 * i + 4 <= infoSize; ++i)
    for (int k = 0; k < 4; ++k) out[headerStart + 40 + 4 * i + k] = static_cast<std::uint8_t>(masks[i] >> (8 * k));
  if (masksAfter != 0)
    for (std::uint32_t mask : masks) PutLittle32(out, mask);
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    if (windows) out.push_back(0);
  }
  out.resize(out.size() + gapBeforePixels, 0);
  Append(out, pixels);
  return out;
}

Bytes BmpIndexedPixels(int bitCount, int width, const std::vector<std::vector<unsigned>>& topRowFirst,
                       bool topDown) {
  Bytes out;
  std::size_t rowBytes = BmpRowBytes(bitCount, width);
  for (std::size_t i = 0; i < topRowFirst.size(); ++i) {
    const auto& row = topDown ? topRowFirst[i] : topRowFirst[topRowFirst.size() - 1 - i];
    Append(out, PackRow(row, bitCount, rowBytes));
  }
  return out;
}

Bytes BmpWordPixels(int bitCount, int width, const std::vector<std::vector<std::uint32_t>>& topRowFirst) {
  Bytes out;
  std::size_t rowBytes = BmpRowBytes(bitCount, width);
  for (std::size_t i = topRowFirst.size(); i-- > 0;) {
    std::size_t start = out.size();
    for (std::uint32_t word : topRowFirst[i]) {
      if (bitCount == 16)
        PutLittle16(out, word);
      else
        PutLittle32(out, word);
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

Bytes BmpDirectPixels(int bitCount, int width, const std::vector<std::vector<Rgb>>& topRowFirst) {
  Bytes out;
  std::size_t rowBytes = BmpRowBytes(bitCount, width);
  for (std::size_t i = topRowFirst.size(); i-- > 0;) {
    std::size_t start = out.size();
    for (const Rgb& c : topRowFirst[i]) {
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
      if (bitCount == 32) out.push_back(0);
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

}  // namespace fixtures
