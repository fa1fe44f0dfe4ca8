/*
 * Computes one synthetic picture from pixel coordinates alone and writes it out as BMP, TGA, PCX
 * and IFF files in many depths and codings. Photo gives the colour of a pixel, the index functions
 * reduce it to fewer bits, and Rows collects the values top row first for the format functions,
 * which return complete files as bytes. MakePictures runs a table of these makers, saves each
 * result and returns a list of what was written. With no random state involved, each run produces
 * the same pixels. An index function and the palette stored with it must agree on the number of
 * entries.
 */
#include "bench_pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>

#include "tests/support/bmp_builder.h"
#include "tests/support/ilbm_builder.h"
#include "tests/support/pcx_builder.h"
#include "tests/support/tga_builder.h"

namespace bench_pictures {

using namespace fixtures;

namespace {

using IndexRows = std::vector<std::vector<unsigned>>;
using ValueRows = std::vector<std::vector<std::uint32_t>>;

// Unsigned arithmetic wraps by definition, so the result depends only on the coordinates. Photo
// and Grey call it with the same pair and so draw on the same value for a pixel.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 12);
}

// A plain cast would wrap where noise passes the ends of the range: 260 would turn into 4 instead
// of 255.
std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Something like a photograph: smooth gradients, hard edges, and noise over
// the right half, so that run-length coders meet both runs and literals.
Rgb Photo(int x, int y) {
  // Dividing by kWidth - 1 makes the last column reach exactly 255; the green ramp does the same
  // down the rows.
  int r = x * 255 / (kWidth - 1);
  int g = y * 255 / (kHeight - 1);
  // Blue is constant within blocks of 37 by 41 pixels and jumps between them, which makes the hard
  // edges. At x = 100, y = 50 it is 2 * 29 + 1 * 53 = 111.
  int b = ((x / 37) * 29 + (y / 41) * 53) % 256;
  if (x > kWidth / 2) {
    // The remainder is 0 to 32, so n runs from -16 to 16. Red and green move in opposite
    // directions, and blue by half as much.
    int n = static_cast<int>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) % 33) - 16;
    r += n;
    g -= n;
    b += n / 2;
  }
  return Rgb{Clamp(r), Clamp(g), Clamp(b)};
}

// Calls the function left to right within a row and from the top row down. HoldAndModify carries
// state from pixel to pixel and depends on that order.
template <typename Value>
std::vector<std::vector<Value>> Rows(const std::function<Value(int, int)>& value) {
  std::vector<std::vector<Value>> rows(kHeight, std::vector<Value>(kWidth));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = value(x, y);
  return rows;
}

// Packs three bits of red, three of green and two of blue. (200, 100, 50) gives 6, 3 and 0, so 192
// + 12 + 0 = 204, and entry 204 of Palette332 is (218, 109, 0).
unsigned Index332(int x, int y) {
  Rgb c = Photo(x, y);
  return static_cast<unsigned>((c.r >> 5) << 5 | (c.g >> 5) << 2 | (c.b >> 6));
}
// One bit of red, two of green and one of blue, so the result stays within 0 to 15: (200, 100, 50)
// gives 8 + 2 + 0 = 10.
unsigned Index16(int x, int y) {
  Rgb c = Photo(x, y);
  return static_cast<unsigned>((c.r >> 7) << 3 | (c.g >> 6) << 1 | (c.b >> 7));
}
// Noise of -32 to 31 is added before the low bits are dropped, which breaks up flat areas. With
// one bit, a mean of 116 becomes 1 with noise 20 (136) and 0 with noise -20 (96). The bit count
// must be 1 to 8.
unsigned Grey(int x, int y, int bits) {
  Rgb c = Photo(x, y);
  int level = (c.r + c.g + c.b) / 3 + static_cast<int>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) % 64) - 32;
  return static_cast<unsigned>(Clamp(level)) >> (8 - bits);
}

// Each field is stretched so that its largest value gives 255: 7 * 255 / 7 for red and green, 3 *
// 85 for blue.
std::vector<Rgb> Palette332() {
  std::vector<Rgb> p;
  for (int i = 0; i < 256; ++i)
    p.push_back(Rgb{static_cast<std::uint8_t>((i >> 5) * 255 / 7), static_cast<std::uint8_t>(((i >> 2) & 7) * 255 / 7),
                    static_cast<std::uint8_t>((i & 3) * 85)});
  return p;
}
// Needs n of at least 2, because the divisor is n - 1. For n = 4 the levels are 0, 85, 170 and
// 255.
std::vector<Rgb> GreyPalette(int n) {
  std::vector<Rgb> p;
  for (int i = 0; i < n; ++i) {
    auto v = static_cast<std::uint8_t>(i * 255 / (n - 1));
    p.push_back(Rgb{v, v, v});
  }
  return p;
}

// Runs of two or more as runs, other bytes as literals of three or more.
Bytes EncodeRle8(const IndexRows& topRowFirst) {
  Bytes out;
  // BMP stores the bottom row first. Testing before decrementing lets the unsigned counter include
  // row 0 without wrapping.
  for (std::size_t r = topRowFirst.size(); r-- > 0;) {
    const auto& row = topRowFirst[r];
    std::size_t i = 0;
    while (i < row.size()) {
      std::size_t run = 1;
      while (i + run < row.size() && row[i + run] == row[i] && run < 255) ++run;
      // With fewer than three pixels left no literal can be formed, so even a single pixel goes
      // out as a run of one.
      if (run >= 2 || row.size() - i < 3) {
        out.push_back(static_cast<std::uint8_t>(run));
        out.push_back(static_cast<std::uint8_t>(row[i]));
        i += run;
        continue;
      }
      // Stops in front of a pixel that equals its successor, leaving it to start the next run. The
      // row 5 6 8 7 7 gives the literal 5 6 8 and then a run of two.
      std::size_t start = i;
      while (i < row.size() && i - start < 255 && !(i + 1 < row.size() && row[i + 1] == row[i])) ++i;
      std::size_t n = i - start;
      // After a zero byte, the counts 0, 1 and 2 are escape codes, so shorter stretches become
      // runs of one: 5 6 7 7 7 is written as 1 5, 1 6, 3 7.
      if (n < 3) {
        for (std::size_t k = start; k < i; ++k) {
          out.push_back(1);
          out.push_back(static_cast<std::uint8_t>(row[k]));
        }
        continue;
      }
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(n));
      for (std::size_t k = start; k < i; ++k) out.push_back(static_cast<std::uint8_t>(row[k]));
      // Literals are padded to an even number of bytes; the count excludes the padding.
      if (n % 2 == 1) out.push_back(0);
    }
    // 0 0 ends each row, the last included, and 0 1 below then ends the bitmap.
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

// Greedy hold-and-modify coding with a grey table of 2^d entries.
ValueRows HoldAndModify(int d) {
  // The two control bits sit just above the d data bits: 0x20 and 0x10 for d = 4, 0x80 and 0x40
  // for d = 6. Neither set means a table entry, high alone sets red, low alone blue, both green.
  unsigned high = 0x80u >> (6 - d), low = high >> 1;
  return Rows<std::uint32_t>([d, high, low](int x, int y) {
    // The held colour has to survive between calls, because Rows asks for one pixel at a time. It
    // returns to black at the start of each row, so no row depends on the one above.
    static thread_local int cr, cg, cb, row = -1;
    if (row != y || x == 0) {
      cr = cg = cb = 0;
      row = y;
    }
    Rgb c = Photo(x, y);
    int tr = c.r >> (8 - d), tg = c.g >> (8 - d), tb = c.b >> (8 - d);
    int grey = (tr + tg + tb) / 3;
    auto cost = [&](int r, int g, int b) { return (r - tr) * (r - tr) + (g - tg) * (g - tg) + (b - tb) * (b - tb); };
    // Compares the squared error of a grey entry with that of replacing one held channel; on a tie
    // the earlier option stays. For d = 4 and a steady target (12, 6, 3) from black, the first
    // pixel takes grey 7 (error 42), the second sets red to 12 (error 17, code 0x2C) and the third
    // sets blue to 3 (error 1, code 0x13).
    int options[4] = {cost(grey, grey, grey), cost(tr, cg, cb), cost(cr, tg, cb), cost(cr, cg, tb)};
    int best = 0;
    for (int i = 1; i < 4; ++i)
      if (options[i] < options[best]) best = i;
    switch (best) {
      case 0: cr = cg = cb = grey; return static_cast<std::uint32_t>(grey);
      case 1: cr = tr; return static_cast<std::uint32_t>(high | static_cast<unsigned>(tr));
      case 2: cg = tg; return static_cast<std::uint32_t>(high | low | static_cast<unsigned>(tg));
      default: cb = tb; return static_cast<std::uint32_t>(low | static_cast<unsigned>(tb));
    }
  });
}

void Save(const std::string& path, const Bytes& bytes) {
  // Binary mode stops the library from translating line-end bytes inside the picture data on
  // platforms that do so.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Bmp(int bits, IndexRows rows, std::vector<Rgb> palette) {
  BmpFile f;
  f.width = kWidth;
  f.height = kHeight;
  f.bitCount = static_cast<std::uint16_t>(bits);
  f.palette = std::move(palette);
  f.pixels = BmpIndexedPixels(bits, kWidth, rows);
  return f.Build();
}

Bytes BmpDirect(int bits) {
  BmpFile f;
  f.width = kWidth;
  f.height = kHeight;
  f.bitCount = static_cast<std::uint16_t>(bits);
  if (bits == 16) {
    // Packs 5-5-5 pixels, bottom row first: (200, 100, 50) gives 25, 12 and 6, or 0x6586. No row
    // padding is written, so the 4-byte row boundary of BMP holds only for an even kWidth.
    for (int y = kHeight - 1; y >= 0; --y)
      for (int x = 0; x < kWidth; ++x) {
        Rgb c = Photo(x, y);
        PutLittle16(f.pixels, static_cast<std::uint32_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)));
      }
  } else {
    f.pixels = BmpDirectPixels(bits, kWidth, Rows<Rgb>(Photo));
  }
  return f.Build();
}

Bytes BmpRle8() {
  BmpFile f;
  f.width = kWidth;
  f.height = kHeight;
  f.bitCount = 8;
  f.compression = 1;
  f.palette = Palette332();
  f.pixels = EncodeRle8(Rows<unsigned>(Index332));
  return f.Build();
}

Bytes Pcx(int bits, int planes, const std::function<unsigned(int, int)>& value, const std::vector<Rgb>& palette) {
  PcxFile f;
  f.bitsPerPlane = static_cast<std::uint8_t>(bits);
  f.planes = static_cast<std::uint8_t>(planes);
  f.xMax = kWidth - 1;
  f.yMax = kHeight - 1;
  // Rounds up to whole 16-bit words, since PCX wants an even line length. With several planes each
  // holds one bit per pixel, so bits does not enter: 100 pixels need 13 bytes and get 14.
  f.bytesPerLine = static_cast<std::uint16_t>(planes > 1 ? (kWidth + 15) / 16 * 2 : (kWidth * bits + 15) / 16 * 2);
  for (std::size_t i = 0; i < 16 && i < palette.size(); ++i) f.headerPalette[i] = palette[i];
  std::vector<Bytes> lines;
  for (int y = 0; y < kHeight; ++y) {
    std::vector<unsigned> row;
    for (int x = 0; x < kWidth; ++x) row.push_back(value(x, y));
    lines.push_back(planes > 1 ? PcxPlanarLine(row, planes, f.bytesPerLine) : PackRow(row, bits, f.bytesPerLine));
  }
  f.data = PcxEncodeLines(lines);
  // The header has room for 16 colours, so a 256-colour picture carries its table at the end of
  // the file. This loop reads 256 entries, and the palette passed in must have them.
  if (bits * planes == 8) {
    std::array<Rgb, 256> end{};
    for (std::size_t i = 0; i < 256; ++i) end[i] = palette[i];
    f.endPalette = end;
  }
  return f.Build();
}

Bytes Tga(int depth) {
  TgaFile f;
  f.width = kWidth;
  f.height = kHeight;
  f.pixelDepth = static_cast<std::uint8_t>(depth);
  f.pixels = TgaPixels(Rows<Rgb>(Photo), depth);
  return f.Build();
}

// An empty palette leaves out the CMAP chunk and a mode of 0 the CAMG chunk. BODY comes last
// because a reader needs the header before it can unpack the planes.
Bytes Ilbm(int planes, std::uint8_t compression, std::uint32_t mode, const std::vector<Rgb>& palette,
           const ValueRows& values) {
  IlbmHeader h{kWidth, kHeight, static_cast<std::uint8_t>(planes), 0, compression};
  std::vector<IffChunk> chunks{BmhdChunk(h)};
  if (!palette.empty()) chunks.push_back(CmapChunk(palette));
  if (mode != 0) chunks.push_back(CamgChunk(mode));
  chunks.push_back(BodyChunk(h, values));
  return IffForm("ILBM", chunks);
}

// The variants real files use beyond those: run-length and colour-mapped
// TGA stored bottom-up, 5-6-5 bit fields and a V5 header, 24-bit PCX planes,
// chunky IFF.
Bytes TgaRunLength(bool mapped) {
  TgaFile f;
  f.width = kWidth;
  f.height = kHeight;
  f.descriptor = 0;  // bottom-left, the usual kind
  if (mapped) {
    f.imageType = 9;
    f.colourMapType = 1;
    f.mapLength = 256;
    f.mapEntryBits = 24;
    for (const Rgb& c : Palette332()) {
      // TGA stores 24-bit map entries as blue, green, red.
      f.colourMap.push_back(c.b);
      f.colourMap.push_back(c.g);
      f.colourMap.push_back(c.r);
    }
    f.pixelDepth = 8;
    for (int y = kHeight - 1; y >= 0; --y)
      for (int x = 0; x < kWidth; ++x) f.pixels.push_back(static_cast<std::uint8_t>(Index332(x, y)));
    // The qualified name picks the packet coder in fixtures over this function of the same name.
    // The second argument is the bytes per pixel, 1 here and 3 in the other branch.
    f.pixels = fixtures::TgaRunLength(f.pixels, 1);
  } else {
    f.imageType = 10;
    f.pixelDepth = 24;
    std::vector<std::vector<Rgb>> rows = Rows<Rgb>(Photo);
    // Rows delivers the top row first, while a descriptor of 0 promises the bottom row first.
    std::reverse(rows.begin(), rows.end());
    f.pixels = fixtures::TgaRunLength(TgaPixels(rows, 24), 3);
  }
  return f.Build();
}

Bytes Bmp565() {
  BmpFile f;
  f.width = kWidth;
  f.height = kHeight;
  f.bitCount = 16;
  f.compression = 3;
  f.headerSize = 124;
  // The shifts below must match these masks. Green keeps six bits, so (200, 100, 50) gives 25, 25
  // and 6, or 0xCB26.
  f.masks = {0xF800, 0x07E0, 0x001F};
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = Photo(x, y);
      PutLittle16(f.pixels, static_cast<std::uint32_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)));
    }
  return f.Build();
}

// Uses the same pixel data as BmpDirect(24), so only the longer header sets the two files apart.
Bytes BmpV5() {
  BmpFile f;
  f.width = kWidth;
  f.height = kHeight;
  f.bitCount = 24;
  f.headerSize = 124;
  f.pixels = BmpDirectPixels(24, kWidth, Rows<Rgb>(Photo));
  return f.Build();
}

Bytes Pcx24() {
  PcxFile f;
  f.planes = 3;
  f.xMax = kWidth - 1;
  f.yMax = kHeight - 1;
  f.bytesPerLine = kWidth;
  std::vector<Bytes> lines;
  for (int y = 0; y < kHeight; ++y) {
    Bytes line;
    // A scan line holds all its red bytes, then all green, then all blue, so the green of pixel x
    // lies at kWidth + x.
    for (int p = 0; p < 3; ++p)
      for (int x = 0; x < kWidth; ++x) {
        Rgb c = Photo(x, y);
        line.push_back(p == 0 ? c.r : p == 1 ? c.g : c.b);
      }
    lines.push_back(line);
  }
  f.data = PcxEncodeLines(lines);
  return f.Build();
}

Bytes IffPbm() {
  // The body is one byte per pixel instead of separate bit planes. The form type needs four
  // characters, hence the blank in "PBM ".
  IlbmHeader h{kWidth, kHeight, 8, 0, 1};
  return IffForm("PBM ", {BmhdChunk(h), CmapChunk(Palette332()), PbmBodyChunk(h, Rows<std::uint32_t>(Index332))});
}

std::vector<Rgb> HalfBrightPalette() {
  std::vector<Rgb> p = GreyPalette(32);
  for (int i = 0; i < 32; ++i) p.push_back(Rgb{static_cast<std::uint8_t>(p[static_cast<std::size_t>(i)].r / 2), 0, 0});
  return p;
}

}  // namespace

// The directory must already exist, because opening a file stream does not create one. The result
// keeps the order of the table.
std::vector<PictureFile> MakePictures(const std::string& directory) {
  struct Maker {
    const char* name;
    bool stbReads;
    bool imlibReads;
    std::function<Bytes()> make;
  };
  const Maker makers[] = {
      {"bmp1", true, true, [] { return Bmp(1, Rows<unsigned>([](int x, int y) { return Grey(x, y, 1); }), GreyPalette(2)); }},
      {"bmp4", true, true, [] { return Bmp(4, Rows<unsigned>(Index16), GreyPalette(16)); }},
      {"bmp8", true, true, [] { return Bmp(8, Rows<unsigned>(Index332), Palette332()); }},
      {"bmp8_rle", false, true, BmpRle8},
      {"bmp16", true, true, [] { return BmpDirect(16); }},
      {"bmp24", true, true, [] { return BmpDirect(24); }},
      {"bmp32", true, true, [] { return BmpDirect(32); }},
      {"tga24", true, true, [] { return Tga(24); }},
      {"tga32", true, true, [] { return Tga(32); }},
      {"pcx1", false, false, [] { return Pcx(1, 1, [](int x, int y) { return Grey(x, y, 1); }, GreyPalette(2)); }},
      {"pcx2", false, false, [] { return Pcx(2, 1, [](int x, int y) { return Grey(x, y, 2); }, GreyPalette(4)); }},
      {"pcx4_planar", false, false, [] { return Pcx(1, 4, Index16, GreyPalette(16)); }},
      {"pcx8", false, false, [] { return Pcx(8, 1, Index332, Palette332()); }},
      {"ilbm8", false, true, [] { return Ilbm(8, 1, 0, Palette332(), Rows<std::uint32_t>(Index332)); }},
      {"ilbm8_uncompressed", false, true, [] { return Ilbm(8, 0, 0, Palette332(), Rows<std::uint32_t>(Index332)); }},
      {"ilbm_ehb", false, true,
       [] {
         // Bit 0x20 is set over the right half, so pixels there use entries 32 to 63 and the left
         // half 0 to 31: level 12 becomes 44.
         return Ilbm(6, 1, 0x80, HalfBrightPalette(),
                     Rows<std::uint32_t>([](int x, int y) { return Grey(x, y, 5) | (x > kWidth / 2 ? 0x20u : 0u); }));
       }},
      {"ilbm_ham6", false, true, [] { return Ilbm(6, 1, 0x800, GreyPalette(16), HoldAndModify(4)); }},
      {"ilbm_ham8", false, true, [] { return Ilbm(8, 1, 0x800, GreyPalette(64), HoldAndModify(6)); }},
      {"ilbm24", false, true,
       [] {
         return Ilbm(24, 1, 0, {}, Rows<std::uint32_t>([](int x, int y) {
                       Rgb c = Photo(x, y);
                       // Planes 0 to 7 carry red, 8 to 15 green and 16 to 23 blue, so red takes
                       // the low byte: (200, 100, 50) becomes 0x3264C8.
                       return static_cast<std::uint32_t>(c.r | c.g << 8 | c.b << 16);
                     }));
       }},
      {"tga24_rle_bottom_up", true, true, [] { return TgaRunLength(false); }},
      {"tga8_mapped_rle", true, true, [] { return TgaRunLength(true); }},
      {"bmp16_565_v5", true, true, Bmp565},
      {"bmp24_v5", true, true, BmpV5},
      {"pcx24", false, false, Pcx24},
      {"iff_pbm", false, false, IffPbm},
  };
  std::vector<PictureFile> files;
  for (const Maker& m : makers) {
    std::string path = directory + "/" + m.name;
    // Each picture is encoded only when its turn comes and released after saving, so the encoded
    // files are not all in memory together.
    Bytes bytes = m.make();
    Save(path, bytes);
    files.push_back(PictureFile{m.name, path, m.stbReads, m.imlibReads, static_cast<long>(bytes.size())});
  }
  return files;
}

}  // namespace bench_pictures
