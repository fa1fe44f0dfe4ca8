/*
 * Draws the current picture into the view's window, one output row at a time. RunDisplay allocates
 * a DisplayRecord, fills it from the view settings and has ChooseSurface install the operations
 * that match the device. OutputRows then opens the surface and, for each row, begins it, puts its
 * pixels, flushes it and pumps messages. Once opened, the surface is closed whichever way the rows
 * end. Drawing reaches the surface through the record's function pointers, so the row loop is the
 * same for all devices.
 */
#include "renio/display_driver.h"

#include <algorithm>
#include <cstdint>

#include "exec/memory.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "renio/device_colour_step.h"
#include "renio/display_record.h"
#include "renio/fetch_pixel.h"
#include "renio/palette_surface.h"
#include "renio/pump_messages.h"
#include "renio/rgb_surface.h"
#include "renio/view_state.h"
#include "resio/picture.h"

int DeviceColourStep = 0;

namespace {

struct SurfaceOperations {
  OpenSurfaceOperation open;
  PutSpanOperation put;
  CloseSurfaceOperation close;
  FlushRowOperation flush;
};

constexpr SurfaceOperations kPaletteOperations = {OpenPaletteSurface, PutPaletteSpan, ClosePaletteSurface,
                                                  FlushPaletteBand};
constexpr SurfaceOperations kBrushOperations = {OpenRgbSurface, PutBrushSpan, CloseRgbSurface, FlushRgbBand};
constexpr SurfaceOperations kRgbOperations = {OpenRgbSurface, PutRgbSpan, CloseRgbSurface, FlushRgbBand};

void Install(DisplayRecord* record, const SurfaceOperations& operations) {
  record->OpenSurface = operations.open;
  record->PutSpan = operations.put;
  record->BeginRow = BeginSurfaceRow;
  record->CloseSurface = operations.close;
  record->FlushRow = operations.flush;
}

// The part of the output that shows the picture; the rest gets the window's
// background and is never read from the picture. Taken afresh for each row,
// since the messages pumped between rows may replace the picture.
struct PictureArea {
  const Picture* picture;
  int scale;
  int columns;
  int rows;
};

PictureArea CurrentArea(int columns, int rows) {
  // A Scale below 1 counts as 1, which keeps the divisions below defined. Without a readable
  // picture columns and rows stay 0, so the whole output becomes background.
  PictureArea area{CurrentPicture, Scale < 1 ? 1 : Scale, 0, 0};
  if (area.picture != nullptr && area.picture->ReadPixel != nullptr) {
    // Counts whole blocks, so the block reads of FetchPicturePixel stay inside the picture: 103
    // pixels at scale 4 fill 25 columns, and the last 3 pixels are not shown.
    area.columns = std::clamp(area.picture->Width / area.scale, 0, columns);
    area.rows = std::clamp(area.picture->Height / area.scale, 0, rows);
  }
  return area;
}

void WindowBackground(std::uint8_t* colour) {
  COLORREF background = GetSysColor(COLOR_WINDOW);
  colour[0] = GetRValue(background);
  colour[1] = GetGValue(background);
  colour[2] = GetBValue(background);
  colour[3] = 0;
}

void PutRow(const DisplayRecord* record, void* surface, int y, int columns, const std::uint8_t* background) {
  const PictureArea area = CurrentArea(columns, record->Settings.Rows);
  const PutSpanOperation put = record->PutSpan;
  int x = 0;
  if (y < area.rows) {
    std::uint8_t colour[4] = {0, 0, 0, 0};
    for (; x < area.columns; ++x) {
      FetchPicturePixel(area.picture, area.scale, y, x, colour);
      put(surface, x, y, x, colour);
    }
  }
  // Continues where the picture ended, or from column 0 on a row below it.
  for (; x < columns; ++x) put(surface, x, y, x, background);
}

}  // namespace

void ChooseSurface(ViewState* view, DisplayRecord* record) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(view->Window, &client);
  record->Settings.Columns = static_cast<std::int16_t>(client.right - client.left);
  record->Settings.Rows = static_cast<std::int16_t>(client.bottom - client.top);

  HDC dc = GetDC(view->Window);
  const bool palette = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
  const int paletteSize = palette ? GetDeviceCaps(dc, SIZEPALETTE) : 0;
  if (!palette) {
    const int brushes = GetDeviceCaps(dc, NUMBRUSHES);
    // A brush count of 65536 gives step 8, one of 16 gives 1. The dither fields set here replace
    // those copied from the view settings, so the copy in BuildDisplayRecord has to come first.
    DeviceColourStep = (brushes >= 32001 && brushes <= 65999) ? 8 : 1;
    record->Settings.DitherMode = 3;
    record->Settings.DitherAmplitude = static_cast<std::uint8_t>(DeviceColourStep);
  }
  ReleaseDC(view->Window, dc);

  // The palette surface works with slots 0 to 255, so a smaller palette gets the brush operations.
  if (palette && paletteSize >= 256)
    Install(record, kPaletteOperations);
  else if (palette)
    Install(record, kBrushOperations);
  else
    Install(record, kRgbOperations);
}

void BuildDisplayRecord(ViewState* view, DisplayRecord* record) {
  record->Settings = view->Settings->Display;
  ChooseSurface(view, record);
}

int OutputRows(ViewState* view, DisplayRecord* record) {
  // Cleared before the rows start, so a stop requested during an earlier drawing does not end this
  // one after its first row.
  OutputAbort = 0;
  const int columns = record->Settings.Columns;
  const int rows = record->Settings.Rows;
  void* surface = record->OpenSurface(view, record);
  if (surface == nullptr) return kNoSurface;
  // An empty client area still opens and closes the surface and counts as done.
  if (columns > 0 && rows > 0) {
    std::uint8_t background[4];
    WindowBackground(background);
    for (int y = 0; y < rows; ++y) {
      record->BeginRow(surface, y, 0);
      PutRow(record, surface, y, columns, background);
      if (record->FlushRow(surface, y) == 0) {
        record->CloseSurface(surface);
        return kRowsStopped;
      }
      PumpMessages(view->Window);
      // Handling messages can end the window or request a stop, so both are tested before the next
      // row touches the surface. Either way the result is kRowsDone, unlike a flush that returns
      // 0.
      if (OutputAbort || !IsWindow(view->Window)) break;
    }
  }
  record->CloseSurface(surface);
  return kRowsDone;
}

int RunDisplay(ViewState* view) {
  auto* record = static_cast<DisplayRecord*>(MemAlloc(sizeof(DisplayRecord), 0));
  if (record == nullptr) return 0;
  BuildDisplayRecord(view, record);
  RECT client = {0, 0, 0, 0};
  GetClientRect(view->Window, &client);
  // Must be set before OutputRows, because the palette surface takes its position and band width
  // from these fields when it opens.
  record->Settings.DestLeft = static_cast<std::int16_t>(client.left);
  record->Settings.DestTop = static_cast<std::int16_t>(client.top);
  record->Settings.DestRight = static_cast<std::int16_t>(client.right);
  record->Settings.DestBottom = static_cast<std::int16_t>(client.bottom);
  const int result = OutputRows(view, record);
  MemFree(record, sizeof(DisplayRecord));
  return result == kRowsDone ? 1 : 0;
}
