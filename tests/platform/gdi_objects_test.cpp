/*
 * Exercises the lifetime rules of GDI objects: who may hold, delete, describe or release a handle,
 * and what a refused call returns. Objects are created, selected into DCs, put back and deleted,
 * in that order, because a DC that holds an object blocks its deletion. Several tests end by
 * reading the live object counts, which must be back at zero once their own objects are gone.
 * Others force creation to fail, pass a handle of the wrong kind, or reuse slots of deleted
 * objects to see that stale handles stay dead.
 */
#include <string>

#include "platform/kernel.h"
#include "tests/platform/gdi_test_support.h"

namespace {

using namespace gdi_test;
namespace pt = platform::testing;

class GdiObjectsTest : public GdiTest {};

TEST_F(GdiObjectsTest, ABitmapGoesIntoOneMemoryDcAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
  // SelectObject returns what the DC held before. That handle is needed later: putting it back is
  // how the bitmap is freed from this DC.
  HGDIOBJ displaced = SelectObject(first, bitmap);
  ASSERT_NE(displaced, nullptr);  // the default bitmap
  // The refused selection must leave both DCs as they were, which the later swap on first confirms
  // by returning bitmap.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_FALSE(DeleteObject(bitmap)) << "a bitmap a DC holds must stay";
  EXPECT_EQ(SelectObject(first, displaced), bitmap);
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  // The bitmap is still selected here. Deleting the DC ends its hold, so the next DeleteObject
  // succeeds without a swap back.
  EXPECT_TRUE(DeleteDC(second));  // lets the bitmap go
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap)) << "a stale handle is refused";
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_EQ(pt::LiveGdiObjects().deviceContexts, 0);
  EXPECT_EQ(pt::LiveGdiObjects().bitmaps, 0);
}

TEST_F(GdiObjectsTest, PalettesAndBrushesHeldByADcAreNotDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE palette = MakePalette({Entry(kRed)});
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // The return value doubles as a check of the initial state: a new memory DC starts with the
  // stock default palette, and below with the stock white brush.
  HPALETTE previousPalette = SelectPalette(dc, palette, FALSE);
  EXPECT_EQ(previousPalette, GetStockObject(DEFAULT_PALETTE));
  HGDIOBJ previousBrush = SelectObject(dc, brush);
  EXPECT_EQ(previousBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_FALSE(DeleteObject(brush));
  // Selecting the previous objects again releases the two under test; the same DeleteObject calls
  // that failed above now succeed.
  SelectPalette(dc, previousPalette, FALSE);
  SelectObject(dc, previousBrush);
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(dc, palette), nullptr) << "palettes go in through SelectPalette";
  DeleteDC(dc);
}

TEST_F(GdiObjectsTest, StockObjectsSurviveDeletion) {
  for (int which : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, DEFAULT_PALETTE}) {
    HGDIOBJ stock = GetStockObject(which);
    ASSERT_NE(stock, nullptr) << which;
    // Deleting a stock object reports success but has no effect: the next lookup must give the
    // identical handle.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(which), stock);
  }
  EXPECT_EQ(GetStockObject(999), nullptr);
  HBITMAP bitmap;
  HDC dc = MemoryCanvas(1, 1, &bitmap);
  RECT all{0, 0, 1, 1};
  EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
  EXPECT_EQ(BitmapPicture(bitmap).At(0, 0), kWhite);
}

TEST_F(GdiObjectsTest, GetObjectDescribesEachKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 5, 2);
  BITMAP info{};
  // With a null buffer GetObjectA returns the size needed and copies nothing.
  EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  // A buffer one byte short is refused outright rather than filled in part.
  EXPECT_EQ(GetObjectA(bitmap, sizeof info - 1, &info), 0);
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 5);
  EXPECT_EQ(info.bmWidthBytes, 16);  // 15 bytes rounded to a word
  HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
  LOGBRUSH logical{};
  ASSERT_EQ(GetObjectA(brush, sizeof logical, &logical), static_cast<int>(sizeof logical));
  EXPECT_EQ(logical.lbStyle, BS_SOLID);
  EXPECT_EQ(logical.lbColor, RGB(9, 8, 7));
  HPALETTE palette = MakePalette(CubeEntries());
  WORD count = 0;
  // For a palette GetObjectA yields only the entry count, as a 2-byte WORD.
  ASSERT_EQ(GetObjectA(palette, sizeof count, &count), 2);
  EXPECT_EQ(count, 256);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(palette)})
    EXPECT_TRUE(DeleteObject(object));
  EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), 0);
  DeleteDC(dc);
}

TEST_F(GdiObjectsTest, BitmapSizesOutsideTheLimitsFail) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 4), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 100000, 100000), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 4, 4), nullptr);
  // A side up to 32767 pixels, as long as the bitmap stays within 256 MiB.
  struct Case {
    int width, height;
    bool made;
  };
  // The last case has both sides within 32767 and fails on size alone: 32767 x 8200 is 268689400
  // pixels, which at even one byte each exceeds the 268435456 bytes of 256 MiB.
  for (Case c : {Case{20000, 4, true}, Case{32767, 2, true}, Case{2, 32767, true}, Case{32768, 1, false},
                 Case{1, 32768, false}, Case{32767, 8200, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Cleared first so that an error code left by an earlier case cannot satisfy the check below.
    SetLastError(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, c.width, c.height);
    EXPECT_EQ(bitmap != nullptr, c.made);
    if (!c.made) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    }
    if (bitmap != nullptr) {
      BITMAP info{};
      ASSERT_TRUE(GetObjectA(bitmap, sizeof info, &info));
      EXPECT_EQ(info.bmWidth, c.width);
      EXPECT_EQ(info.bmHeight, c.height);
      DeleteObject(bitmap);
    }
  }
  HBITMAP empty = CreateCompatibleBitmap(dc, 0, 0);  // one pixel, as on the platform
  BITMAP info{};
  ASSERT_TRUE(GetObjectA(empty, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmHeight, 1);
  DeleteObject(empty);
  DeleteDC(dc);
  EXPECT_EQ(pt::LiveGdiObjects().bitmaps, 0);
}

TEST_F(GdiObjectsTest, InjectedCreationFailuresReturnNull) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Counts creations from here: the brush is number one and succeeds, the bitmap is number two and
  // fails, and the third succeeds again.
  pt::FailGdiCreation(2);
  HBRUSH first = CreateSolidBrush(0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 2, 2), nullptr);
  HBITMAP third = CreateCompatibleBitmap(dc, 2, 2);
  EXPECT_NE(third, nullptr);
  // With true the failure persists: from the first creation on, DCs, palettes and brushes alike
  // come back null.
  pt::FailGdiCreation(1, true);
  EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
  EXPECT_EQ(MakePalette({Entry(kRed)}), nullptr);
  EXPECT_EQ(CreateSolidBrush(0), nullptr);
  // Zero switches the injection off. Without it the palette below could not be made.
  pt::FailGdiCreation(0);
  HPALETTE palette = MakePalette({Entry(kRed)});
  EXPECT_NE(palette, nullptr);
  DeleteObject(first);
  DeleteObject(third);
  DeleteObject(palette);
  DeleteDC(dc);
  EXPECT_EQ(pt::LiveGdiObjects().deviceContexts + pt::LiveGdiObjects().bitmaps + pt::LiveGdiObjects().brushes +
                pt::LiveGdiObjects().palettes,
            0);
}

TEST_F(GdiObjectsTest, HandlesOfOneKindAreRefusedAsAnother) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(0);
  HPALETTE palette = MakePalette({Entry(kRed)});
  RECT r{0, 0, 1, 1};
  // Each refusal has its own return value: 0 from FillRect, null from SelectPalette, GDI_ERROR
  // from RealizePalette, FALSE from the delete calls.
  EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(palette)), 0);
  EXPECT_EQ(SelectPalette(dc, reinterpret_cast<HPALETTE>(brush), FALSE), nullptr);
  EXPECT_EQ(RealizePalette(reinterpret_cast<HDC>(brush)), GDI_ERROR);
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(palette)));
  // A real DC handle is refused too, since DCs go through DeleteDC.
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(dc)));
  DeleteObject(brush);
  DeleteObject(palette);
  DeleteDC(dc);
}

// Enough objects to fill several blocks of slots: each keeps its own
// colour, a deleted one's handle stays refused after its slot is reused,
// and the counts follow.
TEST_F(GdiObjectsTest, ManyBrushesKeepTheirColoursAndDeletedHandlesStayDead) {
  constexpr int kCount = 300;
  std::vector<HBRUSH> brushes;
  // The colour encodes the index: 5 gives (5, 0, 7) and 260 gives (4, 1, 7). Blue is 7 throughout,
  // so none equals the (1, 2, 3) used for the replacements.
  for (int i = 0; i < kCount; ++i) brushes.push_back(CreateSolidBrush(RGB(i % 256, i / 256, 7)));
  std::vector<HBRUSH> deleted;
  for (int i = 0; i < kCount; i += 3) {
    ASSERT_TRUE(DeleteObject(brushes[i]));
    deleted.push_back(brushes[i]);
  }
  std::vector<HBRUSH> reused;
  // One new brush for each of the 100 deleted, which brings the live count back to 300.
  for (std::size_t i = 0; i < deleted.size(); ++i) reused.push_back(CreateSolidBrush(RGB(1, 2, 3)));
  EXPECT_EQ(pt::LiveGdiObjects().brushes, kCount);
  LOGBRUSH info{};
  // This must run after the new brushes exist: a stale handle has to fail even when its slot holds
  // a live object again.
  for (HBRUSH stale : deleted) {
    EXPECT_EQ(GetObjectA(stale, sizeof info, &info), 0);
    EXPECT_FALSE(DeleteObject(stale));
  }
  for (int i = 0; i < kCount; ++i) {
    if (i % 3 == 0) continue;
    ASSERT_EQ(GetObjectA(brushes[i], sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.lbColor, RGB(i % 256, i / 256, 7)) << i;
  }
  for (HBRUSH brush : reused) {
    ASSERT_EQ(GetObjectA(brush, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.lbColor, RGB(1, 2, 3));
  }
  for (int i = 0; i < kCount; ++i)
    if (i % 3 != 0) DeleteObject(brushes[i]);
  for (HBRUSH brush : reused) DeleteObject(brush);
  EXPECT_EQ(pt::LiveGdiObjects().brushes, 0);
}

TEST_F(GdiObjectsTest, TheScreenDcHasCapabilitiesButNoPixels) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  HBITMAP bitmap;
  HDC memory = MemoryCanvas(2, 2, &bitmap);
  RECT r{0, 0, 2, 2};
  EXPECT_EQ(FillRect(screen, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 2, memory, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(memory, 0, 0, 2, 2, screen, 0, 0, SRCCOPY));
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(bitmap)));
  // The failed release leaves the memory DC alive, so it still needs the DeleteDC below.
  EXPECT_EQ(ReleaseDC(nullptr, memory), 0) << "a memory DC is deleted, not released";
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0) << "released already";
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
