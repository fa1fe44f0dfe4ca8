// Small builders for the GDI tests: palettes, DIBs written top row first, and
// pixels read back as colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/testing.h"

namespace gdi_test {

struct Colour {
  int r, g, b;
  bool operator==(const Colour&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Colour kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0}, kMagenta{255, 0, 255}, kCyan{0, 255, 255};
// Exact on every display kind: in 5-6-5, among the 16 fixed colours and the
// 20 static ones.
inline const std::vector<Colour> kPrimaries = {kBlack, kRed, kGreen, kBlue, kYellow, kMagenta, kCyan, kWhite};

inline const platform::DisplayKind kAllKinds[] = {platform::DisplayKind::TrueColor, platform::DisplayKind::HiColor,
                                                  platform::DisplayKind::Palette256, platform::DisplayKind::Palette16};

inline PALETTEENTRY Entry(Colour c, BYTE flags = 0) {
  return {static_cast<BYTE>(c.r), static_cast<BYTE>(c.g), static_cast<BYTE>(c.b), flags};
}

inline HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
  description->palVersion = 0x300;
  description->palNumEntries = static_cast<WORD>(entries.size());
  std::memcpy(block.data() + offsetof(LOGPALETTE, palPalEntry), entries.data(), entries.size() * sizeof(PALETTEENTRY));
  return CreatePalette(description);
}

// The fixed 3-3-2 cube: entry r*32 + g*4 + b.
inline std::vector<PALETTEENTRY> CubeEntries(BYTE flags = 0) {
  std::vector<PALETTEENTRY> entries;
  for (int code = 0; code < 256; ++code)
    entries.push_back({static_cast<BYTE>((code >> 5) * 255 / 7), static_cast<BYTE>(((code >> 2) & 7) * 255 / 7),
                       static_cast<BYTE>((code & 3) * 85), flags});
  return entries;
}

// A bottom-up (or top-down) DIB whose pixels the test gives top row first.
class Dib {
 public:
  // 8 bits: each pixel an index; table holds RGB colours (DIB_RGB_COLORS) or
  // palette indices (DIB_PAL_COLORS).
  static Dib Indexed(int width, int height, const std::vector<int>& pixels, const std::vector<Colour>& table,
                     bool topDown = false) {
    Dib dib(width, height, 8, static_cast<int>(table.size()), topDown);
    for (std::size_t i = 0; i < table.size(); ++i) {
      std::uint8_t* q = dib.info_.data() + 40 + i * 4;
      q[0] = static_cast<std::uint8_t>(table[i].b);
      q[1] = static_cast<std::uint8_t>(table[i].g);
      q[2] = static_cast<std::uint8_t>(table[i].r);
    }
    dib.Fill(pixels, [](std::uint8_t* at, int v) { at[0] = static_cast<std::uint8_t>(v); });
    return dib;
  }
  static Dib PaletteIndexed(int width, int height, const std::vector<int>& pixels, const std::vector<int>& indices) {
    Dib dib(width, height, 8, static_cast<int>(indices.size()), false);
    for (std::size_t i = 0; i < indices.size(); ++i) {
      dib.info_[40 + i * 2] = static_cast<std::uint8_t>(indices[i]);
      dib.info_[41 + i * 2] = static_cast<std::uint8_t>(indices[i] >> 8);
    }
    dib.Fill(pixels, [](std::uint8_t* at, int v) { at[0] = static_cast<std::uint8_t>(v); });
    return dib;
  }
  static Dib TrueColour(int width, int height, const std::vector<Colour>& pixels, bool topDown = false) {
    Dib dib(width, height, 24, 0, topDown);
    std::vector<int> order(pixels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    dib.Fill(order, [&](std::uint8_t* at, int i) {
      at[0] = static_cast<std::uint8_t>(pixels[i].b);
      at[1] = static_cast<std::uint8_t>(pixels[i].g);
      at[2] = static_cast<std::uint8_t>(pixels[i].r);
    });
    return dib;
  }

  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info_.data()); }
  BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(info_.data()); }
  const std::uint8_t* Bits() const { return bits_.data(); }
  // Where scan line s starts (0 = the bottom row of a bottom-up DIB).
  const std::uint8_t* ScanLine(int s) const { return bits_.data() + static_cast<std::size_t>(s) * stride_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  Dib(int width, int height, int bits, int tableEntries, bool topDown)
      : width_(width), height_(height), bitCount_(bits), topDown_(topDown) {
    stride_ = static_cast<std::size_t>((width * bits + 31) / 32 * 4);
    info_.assign(40 + 4 * static_cast<std::size_t>(tableEntries > 0 ? tableEntries : 1), 0);
    BITMAPINFOHEADER* h = Header();
    h->biSize = 40;
    h->biWidth = width;
    h->biHeight = topDown ? -height : height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bits);
    h->biCompression = BI_RGB;
    h->biClrUsed = static_cast<DWORD>(tableEntries);
    bits_.assign(stride_ * height, 0);
  }
  template <typename Put>
  void Fill(const std::vector<int>& values, Put put) {
    for (int y = 0; y < height_; ++y) {
      int scan = topDown_ ? y : height_ - 1 - y;
      for (int x = 0; x < width_; ++x)
        put(bits_.data() + scan * stride_ + x * (bitCount_ / 8), values[static_cast<std::size_t>(y) * width_ + x]);
    }
  }

  int width_, height_, bitCount_;
  bool topDown_;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> info_;
  std::vector<std::uint8_t> bits_;
};

// Pixels read back top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<Colour> pixels;
  Colour At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline Picture FromRgb(int width, int height, const std::vector<unsigned char>& rgb) {
  Picture picture{width, height, {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) picture.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  return picture;
}

inline Picture BitmapPicture(HBITMAP bitmap) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  EXPECT_TRUE(platform::testing::ReadBitmapPixels(bitmap, &w, &h, &rgb));
  return FromRgb(w, h, rgb);
}

inline Picture WindowPicture(HWND window) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  EXPECT_TRUE(platform::testing::ReadWindowPixels(window, &w, &h, &rgb));
  return FromRgb(w, h, rgb);
}

inline std::vector<Colour> SystemPalette() {
  std::vector<unsigned char> rgb = platform::testing::SystemPaletteRgb();
  return FromRgb(static_cast<int>(rgb.size() / 3), 1, rgb).pixels;
}

// The colour a display kind shows for an exact RGB colour when no palette is
// in the way: 5-6-5 truncation with bit replication on hicolor.
inline Colour AsShownOnHiColor(Colour c) {
  int r = c.r >> 3, g = c.g >> 2, b = c.b >> 3;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// Each test starts from a fresh GDI on the display kind it names.
class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override { UseDisplay(platform::DisplayKind::TrueColor); }
  void TearDown() override {
    platform::testing::Reset();
    platform::SetDisplayKind(platform::DisplayKind::TrueColor);
  }
  void UseDisplay(platform::DisplayKind kind) {
    platform::testing::Reset();
    platform::SetDisplayKind(kind);
  }
  // A memory DC holding a new compatible bitmap of the size.
  HDC MemoryCanvas(int width, int height, HBITMAP* bitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    *bitmap = CreateCompatibleBitmap(dc, width, height);
    SelectObject(dc, *bitmap);
    return dc;
  }
};

}  // namespace gdi_test
