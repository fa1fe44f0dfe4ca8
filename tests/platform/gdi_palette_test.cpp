/*
 * Tests logical palettes, their mapping into the system palette, and the search for the nearest
 * colour. A typical test picks a display kind, may set the system palette use mode, realises a
 * palette through a memory DC, then compares the count returned, the system entries and the
 * colours actually drawn. The system palette is shared between DCs, so the order in which palettes
 * are realised and deleted decides which entries they get. The later tests compare
 * GetNearestPaletteIndex and brush fills with a plain search over the entries. Before a palette is
 * deleted, the DCs that hold it are given the default palette again.
 */
#include <algorithm>

#include "tests/platform/gdi_test_support.h"

namespace {

using namespace gdi_test;
using platform::DisplayKind;

// Fixture with helpers for realising a palette and for reading back how its entries look. Realise
// and ShownEntries work together through the DC that Realise can hand out.
class PaletteTest : public GdiTest {
 protected:
  // Realises palette in a fresh memory DC (a background realisation) and
  // keeps the DC for drawing through it.
  UINT Realise(HPALETTE palette, HDC* kept = nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectPalette(dc, palette, FALSE);
    UINT count = RealizePalette(dc);
    // A caller that passes kept takes over the DC, with the palette still selected: it must select
    // the default palette and call DeleteDC itself. Otherwise both happen here, and the palette
    // can be deleted straight away.
    if (kept != nullptr) {
      *kept = dc;
    } else {
      SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
      DeleteDC(dc);
    }
    return count;
  }
  // The mode belongs to the system palette and not to the DC, so it stays in force after this DC
  // is released and governs later realisations through other DCs.
  void SetUse(UINT use) {
    HDC dc = GetDC(nullptr);
    SetSystemPaletteUse(dc, use);
    ReleaseDC(nullptr, dc);
  }
  // The colours that palette entries 0..n-1 show as, drawn through dc.
  std::vector<Colour> ShownEntries(HDC dc, int count) {
    // One pixel per entry: pixel i holds value i, and slot i of the DIB's table names palette
    // entry i, so the picture read back lists the entries in order.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, count, 1);
    HDC canvas = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(canvas, bitmap);
    // Selecting a palette returns the one it replaces. This swap serves only to learn which
    // palette dc holds, and the next line puts it back.
    HPALETTE palette = SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SelectPalette(dc, palette, FALSE);
    // RealizePalette is not called for the canvas, so the picture shows the mapping that the
    // caller's own realisation made.
    SelectPalette(canvas, palette, FALSE);
    std::vector<int> pixels, indices;
    for (int i = 0; i < count; ++i) pixels.push_back(i), indices.push_back(i);
    Dib dib = Dib::PaletteIndexed(count, 1, pixels, indices);
    EXPECT_EQ(SetDIBitsToDevice(canvas, 0, 0, count, 1, 0, 0, 0, 1, dib.Bits(), dib.Info(), DIB_PAL_COLORS), 1);
    std::vector<Colour> shown = BitmapPicture(bitmap).pixels;
    SelectPalette(canvas, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    // The bitmap has to leave the canvas before DeleteObject, which refuses a bitmap that a DC
    // holds.
    SelectObject(canvas, old);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    return shown;
  }
};

// The static colours in system palette order: the first ten sit at entries 0 to 9, the last ten at
// 246 to 255.
const std::vector<Colour> kStatic20 = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

TEST_F(PaletteTest, SystemPaletteStartsWithTheStaticColours) {
  UseDisplay(DisplayKind::Palette256);
  std::vector<Colour> system = SystemPalette();
  ASSERT_EQ(system.size(), 256u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(system[i], kStatic20[i]) << i;
  // With both ends taken, entries 10 to 245 remain, which is the 236 that later tests count on.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(system[246 + i], kStatic20[10 + i]) << 246 + i;
  HDC dc = GetDC(nullptr);
  PALETTEENTRY entries[256];
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 0, nullptr), 256u);
  // A range that runs past the end is cut: from 250 only 6 of the 20 entries asked for exist. The
  // last of them, entries[5], is system entry 255, white.
  EXPECT_EQ(GetSystemPaletteEntries(dc, 250, 20, entries), 6u);
  EXPECT_EQ(entries[5].peRed, 255);
  EXPECT_EQ(GetSystemPaletteUse(dc), SYSPAL_STATIC);
  ReleaseDC(nullptr, dc);

  UseDisplay(DisplayKind::Palette16);
  // The 16 fixed colours are the static ones without numbers 8 to 11.
  const std::vector<Colour> vga = {kStatic20[0],  kStatic20[1],  kStatic20[2],  kStatic20[3],
                                   kStatic20[4],  kStatic20[5],  kStatic20[6],  kStatic20[7],
                                   kStatic20[12], kStatic20[13], kStatic20[14], kStatic20[15],
                                   kStatic20[16], kStatic20[17], kStatic20[18], kStatic20[19]};
  EXPECT_EQ(SystemPalette(), vga);

  UseDisplay(DisplayKind::TrueColor);
  EXPECT_TRUE(SystemPalette().empty());
  dc = GetDC(nullptr);
  EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 0, nullptr), 0u);
  // Without a system palette there is no use mode to change, so even a valid mode gives
  // SYSPAL_ERROR.
  EXPECT_EQ(SetSystemPaletteUse(dc, SYSPAL_NOSTATIC), SYSPAL_ERROR);
  ReleaseDC(nullptr, dc);
}

// Three reds, black and one free colour: collapsing, PC_NOCOLLAPSE and the
// static colours each decide where an entry goes.
struct RealisationCase {
  const char* name;
  UINT use;
  // Flags for the red entries. PC_NOCOLLAPSE makes an entry take a slot of its own even if the
  // system palette already holds its colour.
  BYTE redFlags;
  // What RealizePalette returns: entries that were given a slot. One that collapses onto a colour
  // already present is not counted.
  UINT placed;
  std::vector<int> expectedSlots;  // system entries that now hold the placed colours
  std::vector<Colour> expectedColours;
};

TEST_F(PaletteTest, RealisationPlacesCollapsesAndCounts) {
  const Colour odd{10, 20, 30};
  const RealisationCase cases[] = {
      {"static: red and black are static colours", SYSPAL_STATIC, 0, 1, {10}, {odd}},
      {"static, reds kept apart", SYSPAL_STATIC, PC_NOCOLLAPSE, 3, {10, 11, 12}, {kRed, kRed, odd}},
      {"no static: black stays, red takes entry 1", SYSPAL_NOSTATIC, 0, 2, {1, 2}, {kRed, odd}},
      {"no static at all: black is placed too", SYSPAL_NOSTATIC256, 0, 3, {0, 1, 2}, {kRed, kBlack, odd}},
  };
  for (const RealisationCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseDisplay(DisplayKind::Palette256);
    // Must follow UseDisplay, because a kind without a system palette rejects the mode.
    SetUse(c.use);
    // Take SYSPAL_NOSTATIC: the first red goes to slot 1, the second collapses onto it, black
    // matches the static entry 0, and odd goes to slot 2. That makes 2 placed, in slots 1 and 2.
    HPALETTE palette = MakePalette({Entry(kRed, c.redFlags), Entry(kRed, c.redFlags), Entry(kBlack), Entry(odd)});
    HDC dc;
    EXPECT_EQ(Realise(palette, &dc), c.placed);
    std::vector<Colour> system = SystemPalette();
    for (std::size_t i = 0; i < c.expectedSlots.size(); ++i)
      EXPECT_EQ(system[c.expectedSlots[i]], c.expectedColours[i]) << "entry " << c.expectedSlots[i];
    // However the entries were placed or collapsed, drawing through them must give the colours
    // asked for.
    EXPECT_EQ(ShownEntries(dc, 4), (std::vector<Colour>{kRed, kRed, kBlack, odd}));
    EXPECT_EQ(RealizePalette(dc), 0u) << "realised already";
    // Drops the mapping but keeps the palette, so the next RealizePalette counts its placements
    // again instead of returning 0.
    UnrealizeObject(palette);
    EXPECT_EQ(RealizePalette(dc), c.placed) << "mapped afresh after UnrealizeObject";
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(dc);
    DeleteObject(palette);
  }
}

TEST_F(PaletteTest, TheFullCubeFillsWhatTheUseModeLeavesFree) {
  // Free entries per mode: 256 less 20 static colours, 256 less black and white, and the whole
  // 256.
  const std::pair<UINT, UINT> cases[] = {{SYSPAL_STATIC, 236}, {SYSPAL_NOSTATIC, 254}, {SYSPAL_NOSTATIC256, 256}};
  for (auto [use, placed] : cases) {
    UseDisplay(DisplayKind::Palette256);
    SetUse(use);
    HPALETTE cube = MakePalette(CubeEntries());
    HDC dc;
    EXPECT_EQ(Realise(cube, &dc), placed) << "use " << use;
    std::vector<Colour> shown = ShownEntries(dc, 256);
    std::vector<PALETTEENTRY> entries = CubeEntries();
    // In static mode 256 - 8 = 248 entries compete for 236 slots, so 12 miss and 244 are exact.
    // With SYSPAL_NOSTATIC the two entries not placed are black and white, which match the static
    // pair, so all 256 are exact.
    int exact = 0;
    for (int i = 0; i < 256; ++i)
      exact += shown[i] == Colour{entries[i].peRed, entries[i].peGreen, entries[i].peBlue} ? 1 : 0;
    // In static mode the 8 primaries of the cube collapse onto static colours
    // and 12 entries find no room: they show their nearest colour.
    EXPECT_EQ(exact, use == SYSPAL_STATIC ? 244 : 256) << "use " << use;
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(dc);
    DeleteObject(cube);
  }
}

TEST_F(PaletteTest, BackToStaticColoursOverwritesTheEntriesTheyTakeBack) {
  UseDisplay(DisplayKind::Palette256);
  SetUse(SYSPAL_NOSTATIC);
  HPALETTE cube = MakePalette(CubeEntries());
  HDC dc;
  EXPECT_EQ(Realise(cube, &dc), 254u);
  // Black collapses onto entry 0, so the cube entries after it land at their own index: entry 1 is
  // (0, 0, 85) and entry 100 is (109, 36, 0).
  EXPECT_EQ(SystemPalette()[1], (Colour{0, 0, 85}));
  HDC screen = GetDC(nullptr);
  // The call returns the mode it replaces. The static colours are back at once, with no
  // realisation in between.
  EXPECT_EQ(SetSystemPaletteUse(screen, SYSPAL_STATIC), SYSPAL_NOSTATIC);
  EXPECT_EQ(SystemPalette()[1], kStatic20[1]);
  EXPECT_EQ(SystemPalette()[100], (Colour{109, 36, 0})) << "entries between the static ones stay";
  // An unknown mode is refused with SYSPAL_ERROR.
  EXPECT_EQ(SetSystemPaletteUse(screen, 7), SYSPAL_ERROR);
  ReleaseDC(nullptr, screen);
  SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteDC(dc);
  DeleteObject(cube);
}

TEST_F(PaletteTest, BackgroundPalettesShareWhatIsLeft) {
  UseDisplay(DisplayKind::Palette256);
  const Colour a{1, 1, 1}, b{2, 2, 2}, c{3, 3, 3};
  HPALETTE first = MakePalette({Entry(a), Entry(b)});
  HPALETTE second = MakePalette({Entry(b), Entry(c)});
  HDC firstDc, secondDc;
  // In static mode the first free entry is 10, so a goes to 10 and b to 11.
  EXPECT_EQ(Realise(first, &firstDc), 2u);
  EXPECT_EQ(Realise(second, &secondDc), 1u) << "b is shared, c is new";
  EXPECT_EQ(SystemPalette()[12], c);
  // Deleting a palette gives its entries back; the next one takes them.
  SelectPalette(firstDc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  // Frees entry 10 only: second also uses 11 for b, so that entry has to survive the deletion.
  DeleteObject(first);
  // Cyan is a static colour and would collapse onto its static entry, placing nothing.
  // PC_NOCOLLAPSE makes it take a free slot, and the lowest is the 10 just given back.
  HPALETTE third = MakePalette({Entry(kCyan, PC_NOCOLLAPSE)});
  EXPECT_EQ(Realise(third), 1u);
  EXPECT_EQ(SystemPalette()[10], kCyan);
  EXPECT_EQ(ShownEntries(secondDc, 2), (std::vector<Colour>{b, c})) << "entry 11 still shows b";
  SelectPalette(secondDc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteDC(firstDc);
  DeleteDC(secondDc);
  DeleteObject(second);
  DeleteObject(third);
}

TEST_F(PaletteTest, AFullSystemPaletteMapsTheRestToTheNearestColour) {
  UseDisplay(DisplayKind::Palette256);
  std::vector<PALETTEENTRY> many;
  // Exactly as many entries as static mode leaves free. The flag keeps each in a slot of its own,
  // so nothing is left for the palette realised next.
  for (int i = 0; i < 236; ++i) many.push_back({static_cast<BYTE>(i), 7, 7, PC_NOCOLLAPSE});
  HPALETTE filler = MakePalette(many);
  HDC fillerDc;
  EXPECT_EQ(Realise(filler, &fillerDc), 236u);
  // Neither entry can get a slot. (250, 0, 0) is at squared distance 25 from static red but 323
  // from the closest filler, (235, 7, 7); (100, 7, 7) equals filler entry 100 and shows exactly.
  HPALETTE late = MakePalette({Entry({250, 0, 0}), Entry({100, 7, 7})});
  HDC dc;
  EXPECT_EQ(Realise(late, &dc), 0u);
  EXPECT_EQ(ShownEntries(dc, 2), (std::vector<Colour>{kRed, Colour{100, 7, 7}}));
  for (HDC each : {fillerDc, dc}) {
    SelectPalette(each, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(each);
  }
  DeleteObject(filler);
  DeleteObject(late);
}

TEST_F(PaletteTest, PaletteIndicesShowTheirEntryOnEveryKind) {
  const Colour odd{200, 10, 10};
  for (DisplayKind kind : kAllKinds) {
    SCOPED_TRACE(platform::DisplayKindName(kind));
    UseDisplay(kind);
    HPALETTE palette = MakePalette({Entry(odd), Entry(kBlue)});
    HDC dc;
    // Blue is a static colour and collapses, so only odd is placed, and only where the system
    // palette has free entries. The other kinds place nothing.
    EXPECT_EQ(Realise(palette, &dc), kind == DisplayKind::Palette256 ? 1u : 0u);
    Colour expected = odd;
    if (kind == DisplayKind::HiColor) expected = AsShownOnHiColor(odd);
    // (200, 10, 10) is at squared distance 3225 from red and 5384 from dark red (128, 0, 0).
    if (kind == DisplayKind::Palette16) expected = kRed;  // nearest of the 16
    EXPECT_EQ(ShownEntries(dc, 2), (std::vector<Colour>{expected, kBlue}));
    SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteDC(dc);
    DeleteObject(palette);
  }
}

TEST_F(PaletteTest, EntriesComeBackAsCreated) {
  std::vector<PALETTEENTRY> cube = CubeEntries(PC_NOCOLLAPSE);
  HPALETTE palette = MakePalette(cube);
  PALETTEENTRY back[256];
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256u);
  // Only entries 250 to 255 exist, so 6 are copied and back[5] is entry 255.
  EXPECT_EQ(GetPaletteEntries(palette, 250, 10, back), 6u);
  EXPECT_EQ(back[5].peRed, 255);
  EXPECT_EQ(back[5].peFlags, PC_NOCOLLAPSE);
  // A start just past the last entry copies nothing and gives 0.
  EXPECT_EQ(GetPaletteEntries(palette, 256, 1, back), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(250, 250, 250)), 255u);
  // Equal distances: the first entry wins.
  HPALETTE tie = MakePalette({Entry({100, 0, 0}), Entry({0, 100, 0})});
  // (50, 50, 0) is at squared distance 5000 from both entries.
  EXPECT_EQ(GetNearestPaletteIndex(tie, RGB(50, 50, 0)), 0u);
  DeleteObject(palette);
  DeleteObject(tie);
}

// The nearest-entry lookup is exact: the smallest squared distance, the first
// entry on ties, whatever palette and colour.
TEST_F(PaletteTest, NearestIndexAgreesWithAFullSearch) {
  unsigned seed = 12345;
  // A linear congruential generator with a fixed seed, so each run checks the same colours.
  // Unsigned arithmetic wraps without undefined behaviour, and the shift drops the low bits, which
  // repeat quickly in such generators.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  std::vector<std::vector<PALETTEENTRY>> palettes = {CubeEntries(), {Entry({9, 9, 9})}};
  std::vector<PALETTEENTRY> random, ties;
  // More than 256 entries, so that some indices do not fit in a byte.
  for (int i = 0; i < 300; ++i)
    random.push_back({static_cast<BYTE>(next()), static_cast<BYTE>(next()), static_cast<BYTE>(next()), 0});
  // Pairs at equal distances around grey levels, and repeated colours.
  for (int v = 0; v < 256; v += 32) {
    ties.push_back(Entry({v, 128, 128}));
    ties.push_back(Entry({v + 16, 128, 128}));
    ties.push_back(Entry({v + 16, 128, 128}));
  }
  palettes.push_back(random);
  palettes.push_back(ties);
  for (const std::vector<PALETTEENTRY>& entries : palettes) {
    HPALETTE palette = MakePalette(entries);
    int wrong = 0;
    // 37 levels a channel, 50653 colours a palette. A step of 7 drifts against runs of eight
    // levels and so reaches each position within a run; the starts 0, 1 and 2 keep the channels
    // from moving through equal values.
    for (int r = 0; r < 256; r += 7)
      for (int g = 1; g < 256; g += 7)
        for (int b = 2; b < 256; b += 7) {
          UINT best = 0;
          int bestDistance = -1;
          for (std::size_t i = 0; i < entries.size(); ++i) {
            int dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
            int d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the earlier entry on a tie, which is the rule under
            // test. A bestDistance of -1 means nothing has been compared yet.
            if (bestDistance < 0 || d < bestDistance) best = static_cast<UINT>(i), bestDistance = d;
          }
          UINT found = GetNearestPaletteIndex(palette, RGB(r, g, b));
          // wrong counts each mismatch, but only the first three are printed, so a broken lookup
          // does not flood the log.
          if (found != best && wrong++ < 3)
            ADD_FAILURE() << entries.size() << " entries, (" << r << ", " << g << ", " << b << "): " << found
                          << " instead of " << best;
        }
    EXPECT_EQ(wrong, 0);
    DeleteObject(palette);
  }
}

// The reference answer: the index of the entry at the smallest squared distance, the first one on
// ties, and 0 for an empty list.
UINT FullSearch(const std::vector<PALETTEENTRY>& entries, int r, int g, int b) {
  UINT best = 0;
  int bestDistance = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    int dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
    int d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = static_cast<UINT>(i), bestDistance = d;
  }
  return best;
}

// Both ends of every run of eight levels of a channel. Answers are worked
// out for such runs at once, so their edges are where a tie or an answer
// taken from the wrong run shows; colours inside them are sampled at random.
std::vector<int> EdgeLevels() {
  std::vector<int> levels;
  // Gives 0, 7, 8, 15 and so on up to 248, 255: 64 levels, with the low end of a run at even
  // positions and the high end at odd ones. OnePixelBrushesShowTheNearestDefaultColourOnEveryKind
  // relies on that order.
  for (int run = 0; run < 32; ++run) levels.insert(levels.end(), {run * 8, run * 8 + 7});
  return levels;
}

// What every display kind draws through, and palettes that stress the
// search: ties between equal and equidistant entries, and a crowd of close
// entries every one of which is nearly as near as the rest.
TEST_F(PaletteTest, NearestIndexAgreesWithAFullSearchAtTheEdgesOfEveryRun) {
  unsigned seed = 777;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  std::vector<PALETTEENTRY> pairs, ties, crowd;
  // Equidistant along one channel or two, from both sides of a run's edge, and repeated.
  for (int v = 0; v < 256; v += 32) {
    pairs.push_back(Entry({v, 128, 128}));
    pairs.push_back(Entry({v + 16, 128, 128}));
    pairs.push_back(Entry({v + 16, 128, 128}));
    pairs.push_back(Entry({64, v, v}));
    pairs.push_back(Entry({64, v + 16, v + 16}));
  }
  for (int i = 0; i < 40; ++i)
    ties.push_back({static_cast<BYTE>(next() % 16 * 16), static_cast<BYTE>(next() % 16 * 16),
                    static_cast<BYTE>(next() % 16 * 16), 0});
  // A copy of entry 7 at index 40. It ties with the original for any colour, so 40 is never the
  // right answer.
  ties.push_back(ties[7]);
  for (int i = 0; i < 72; ++i)
    crowd.push_back({static_cast<BYTE>(100 + next() % 24), static_cast<BYTE>(90 + next() % 24),
                     static_cast<BYTE>(110 + next() % 24), 0});
  const std::vector<int> levels = EdgeLevels();
  for (DisplayKind kind : kAllKinds) {
    SCOPED_TRACE(platform::DisplayKindName(kind));
    UseDisplay(kind);
    std::vector<PALETTEENTRY> stock(256);
    HPALETTE defaultPalette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    // GetPaletteEntries returns how many entries it copied; the vector is cut to that, or the
    // search would also consider the zeroed rest as black entries.
    stock.resize(GetPaletteEntries(defaultPalette, 0, 256, stock.data()));
    // The others do not depend on the display.
    std::vector<const std::vector<PALETTEENTRY>*> palettes = {&stock};
    if (kind == DisplayKind::Palette16) palettes.insert(palettes.end(), {&pairs, &ties, &crowd});
    for (const std::vector<PALETTEENTRY>* entries : palettes) {
      // The address tells the stock palette from the others: it is used through its own handle,
      // while the rest are created here and deleted at the end of the pass.
      HPALETTE palette = entries == &stock ? defaultPalette : MakePalette(*entries);
      int wrong = 0;
      auto check = [&](int r, int g, int b) {
        UINT found = GetNearestPaletteIndex(palette, RGB(r, g, b));
        UINT best = FullSearch(*entries, r, g, b);
        if (found != best && wrong++ < 3)
          ADD_FAILURE() << entries->size() << " entries, (" << r << ", " << g << ", " << b << "): " << found
                        << " instead of " << best;
      };
      // Where every entry of the crowd is a candidate, answers are slow to
      // work out: a sample of the edges there. Truecolor and hicolor draw
      // through the same default colours as palette256: a sample too.
      const bool sampled = entries == &crowd || kind == DisplayKind::TrueColor || kind == DisplayKind::HiColor;
      // In full this is 64 x 64 x 64 = 262144 colours; a sampled pass checks about one in 256 of
      // them, roughly 1024.
      for (int r : levels)
        for (int g : levels)
          for (int b : levels)
            if (!sampled || next() % 256 == 0) check(r, g, b);
      // The edges alone would miss a wrong answer inside a run, so random colours follow.
      for (int i = 0; i < (sampled ? 256 : 32768); ++i)
        check(static_cast<int>(next() % 256), static_cast<int>(next() % 256), static_cast<int>(next() % 256));
      EXPECT_EQ(wrong, 0);
      if (entries != &stock) DeleteObject(palette);
    }
  }
}

// A memory DC with the default palette, filled pixel by pixel with a new
// brush each time, as the viewer's 16-colour display path does.
TEST_F(PaletteTest, OnePixelBrushesShowTheNearestDefaultColourOnEveryKind) {
  const std::vector<int> levels = EdgeLevels();
  for (DisplayKind kind : kAllKinds) {
    SCOPED_TRACE(platform::DisplayKindName(kind));
    UseDisplay(kind);
    std::vector<PALETTEENTRY> stock(256);
    stock.resize(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 256, stock.data()));
    std::vector<Colour> colours;
    // Red at low ends, green at high ends, blue at both.
    for (std::size_t i = 0; i < levels.size(); i += 2)
      for (std::size_t j = 1; j < levels.size(); j += 2)
        for (std::size_t k = (i + j) % 4; k < levels.size(); k += 4) colours.push_back({levels[i], levels[j], levels[k]});
    // 32 reds, 32 greens and 16 blues make 16384 colours, which fill 64 rows of 256. The division
    // rounds up so that a partly filled last row would still fit.
    const int width = 256, height = static_cast<int>((colours.size() + width - 1) / width);
    HBITMAP bitmap;
    HDC dc = MemoryCanvas(width, height, &bitmap);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      HBRUSH brush = CreateSolidBrush(RGB(colours[i].r, colours[i].g, colours[i].b));
      const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
      // FillRect leaves out the right and bottom edges, so x + 1 and y + 1 cover exactly one
      // pixel.
      RECT pixel{x, y, x + 1, y + 1};
      ASSERT_EQ(FillRect(dc, &pixel, brush), 1);
      // Deleting each brush before the next is made keeps one alive at a time; the count checked
      // at the end of the pass must be zero.
      DeleteObject(brush);
    }
    Picture shown = BitmapPicture(bitmap);
    const std::vector<Colour> system = SystemPalette();
    int wrong = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const Colour c = colours[i];
      Colour expected = c;
      if (kind == DisplayKind::HiColor) expected = AsShownOnHiColor(c);
      if (kind == DisplayKind::Palette256 || kind == DisplayKind::Palette16) {
        const PALETTEENTRY& e = stock[FullSearch(stock, c.r, c.g, c.b)];
        expected = {e.peRed, e.peGreen, e.peBlue};
        // The expected colour holds only if the display has it as it stands. If it did not, a
        // second nearest-colour step would change what is shown.
        ASSERT_NE(std::find(system.begin(), system.end(), expected), system.end()) << "a default colour the display lacks";
      }
      const Colour got = shown.At(static_cast<int>(i % width), static_cast<int>(i / width));
      if (got != expected && wrong++ < 3) ADD_FAILURE() << c << " shows as " << got << " instead of " << expected;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(platform::testing::LiveGdiObjects().brushes, 0);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

TEST_F(PaletteTest, MalformedDescriptionsAreRefused) {
  // LOGPALETTE ends in a variable-length entry array. The block has room for about 2000 entries,
  // so even the count of 1025 describes memory that is really there.
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 4 * 2000);
  auto* description = reinterpret_cast<LOGPALETTE*>(block.data());
  // One fault at a time: a version other than 0x300, no entries, and too many entries.
  const std::pair<WORD, WORD> cases[] = {{0x200, 4}, {0x300, 0}, {0x300, 1025}};
  for (auto [version, count] : cases) {
    description->palVersion = version;
    description->palNumEntries = count;
    EXPECT_EQ(CreatePalette(description), nullptr) << version << " " << count;
  }
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  EXPECT_EQ(platform::testing::LiveGdiObjects().palettes, 0);
}

}  // namespace
