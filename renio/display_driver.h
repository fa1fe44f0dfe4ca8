// The display driver: draws CurrentPicture into the window row by row
// through the output surface that suits the device, pumping the window's
// messages between rows.
#pragma once

struct ViewState;
struct DisplayRecord;

// OutputRows results.
constexpr int kRowsDone = 0;      // all rows, or stopped by the space key
constexpr int kNoSurface = 1;     // the surface could not be opened; nothing was drawn
constexpr int kRowsStopped = 2;   // a flush said stop

// 1 when the rows ran to the end or the space key stopped them, else 0.
int RunDisplay(ViewState* view);
// The record's settings from the view settings, then ChooseSurface.
void BuildDisplayRecord(ViewState* view, DisplayRecord* record);
// Size fields and the five operations, by the device's capabilities.
void ChooseSurface(ViewState* view, DisplayRecord* record);
int OutputRows(ViewState* view, DisplayRecord* record);
