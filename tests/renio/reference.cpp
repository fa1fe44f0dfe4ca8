/*
 * Works out in plain arithmetic the colours a display should show, so that tests can compare them
 * with drawn pixels. DriverImage takes each window pixel from the block average, or from the
 * background beyond the picture, and passes it through the rule for the display kind. True colour
 * stays as it is, hicolor is cut to 5-6-5, a 256-colour palette gets the ordered offset and then
 * the cube, and a 16-colour one is matched against two palettes. Those palettes are read from the
 * current GDI state, so the display must be set up before a reference is asked for.
 */
#include "tests/renio/reference.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/testing.h"

namespace renio_test {

// Does no bounds check: the block has to lie inside the picture. It reads through the picture's
// own ReadPixel, so a test that counts reads must check them first.
Rgb BoxAverage(const Picture& picture, int scale, int column, int row) {
  int sums[3] = {0, 0, 0};
  for (int i = 0; i < scale; ++i)
    for (int j = 0; j < scale; ++j) {
      std::uint8_t c[4] = {};
      picture.ReadPixel(c, &picture, column * scale + j, row * scale + i);
      for (int k = 0; k < 3; ++k) sums[k] += c[k];
    }
  const int n = scale * scale;
  return Rgb{static_cast<std::uint8_t>(sums[0] / n), static_cast<std::uint8_t>(sums[1] / n),
             static_cast<std::uint8_t>(sums[2] / n)};
}

// Each channel falls to its level and is spread back over 0 to 255: 121 >> 5 = 3 gives 3 * 255 / 7
// = 109. Blue has four levels, 85 apart.
Rgb CubeColour(Rgb c) {
  return Rgb{static_cast<std::uint8_t>((c.r >> 5) * 255 / 7), static_cast<std::uint8_t>((c.g >> 5) * 255 / 7),
             static_cast<std::uint8_t>((c.b >> 6) * 85)};
}

int OrderedOffset(int x, int y) {
  static constexpr int kOffsets[2][2] = {{21, 7}, {0, 15}};
  return kOffsets[y & 1][x & 1];
}

Rgb AddSaturated(Rgb c, int offset) {
  // The sum is an int, so 250 + 21 = 271 is cut to 255 before the cast. There is no lower limit,
  // so the offset must not be negative.
  auto add = [offset](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(v + offset, 255)); };
  return Rgb{add(c.r), add(c.g), add(c.b)};
}

Rgb HiColour(Rgb c) {
  // Green keeps six bits and the others five. A grey of 100 becomes 12, 25, 12 and is shown as
  // (99, 101, 99).
  unsigned r = c.r >> 3, g = c.g >> 2, b = c.b >> 3;
  return Rgb{static_cast<std::uint8_t>((r << 3) | (r >> 2)), static_cast<std::uint8_t>((g << 2) | (g >> 4)),
             static_cast<std::uint8_t>((b << 3) | (b >> 2))};
}

Rgb NearestOf(const std::vector<Rgb>& palette, Rgb c) {
  // -1 marks that nothing has been compared yet, since a squared distance can't be negative. An
  // empty palette gives the value-initialised result.
  long best = -1;
  Rgb result{};
  for (const Rgb& p : palette) {
    long dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
    long d = dr * dr + dg * dg + db * db;
    if (best < 0 || d < best) {
      best = d;
      result = p;
    }
  }
  return result;
}

std::vector<Rgb> SystemPalette() {
  std::vector<unsigned char> bytes = platform::testing::SystemPaletteRgb();
  std::vector<Rgb> out(bytes.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
  return out;
}

namespace {

// Both palettes, read once for a whole image so that they aren't fetched again for each pixel.
struct Palettes {
  std::vector<Rgb> system;
  std::vector<Rgb> stock;
};

Palettes CurrentPalettes() { return Palettes{SystemPalette(), DefaultPalette()}; }

Rgb DriverPixelOn(platform::DisplayKind kind, const Palettes& palettes, Rgb c, int x, int y) {
  switch (kind) {
    case platform::DisplayKind::TrueColor: return c;
    case platform::DisplayKind::HiColor: return HiColour(c);
    // The offset is added before the cube cuts the levels, so position can change the result: red
    // 90 becomes 111 at (0, 0) and shows as 109, but stays 90 at (0, 1) and shows as 72.
    case platform::DisplayKind::Palette256: return CubeColour(AddSaturated(c, OrderedOffset(x, y)));
    // The order matters: the brush colour is first chosen from the stock palette, and that choice
    // is then matched to the system palette.
    case platform::DisplayKind::Palette16: return NearestOf(palettes.system, NearestOf(palettes.stock, c));
  }
  return c;
}

}  // namespace

std::vector<Rgb> DefaultPalette() {
  std::vector<PALETTEENTRY> entries(256);
  // The buffer has room for 256 entries; GetPaletteEntries returns how many it filled, and the
  // vector is cut to that number.
  entries.resize(GetPaletteEntries(reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 256, entries.data()));
  std::vector<Rgb> out;
  for (const PALETTEENTRY& e : entries) out.push_back(Rgb{e.peRed, e.peGreen, e.peBlue});
  return out;
}

Rgb BrushColour(Rgb colour) { return NearestOf(SystemPalette(), NearestOf(DefaultPalette(), colour)); }

Rgb DriverPixel(platform::DisplayKind kind, Rgb c, int x, int y) {
  return DriverPixelOn(kind, CurrentPalettes(), c, x, y);
}

std::vector<Rgb> DriverImage(platform::DisplayKind kind, const Picture& picture, int scale, int width, int height,
                             Rgb background) {
  std::vector<Rgb> out(static_cast<std::size_t>(width) * height);
  const Palettes palettes = CurrentPalettes();
  // Truncated like the driver's own size, so a 5 x 5 picture at scale 2 has 2 columns and 2 rows
  // and no partial block is averaged.
  const int columns = picture.Width / scale, rows = picture.Height / scale;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The background goes through the same display rule as the picture, including the dither
      // offset.
      Rgb c = (x < columns && y < rows) ? BoxAverage(picture, scale, x, y) : background;
      out[static_cast<std::size_t>(y) * width + x] = DriverPixelOn(kind, palettes, c, x, y);
    }
  return out;
}

}  // namespace renio_test
