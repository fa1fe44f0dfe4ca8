// Dialog units: every dialog is laid out with the base units of its 8-point
// font, 6 pixels per 4 horizontal units and 13 pixels per 8 vertical units.
#pragma once

namespace platform::detail {

constexpr int kDialogBaseX = 6;
constexpr int kDialogBaseY = 13;

constexpr int DialogUnitsToPixelsX(int units) { return (units * kDialogBaseX + (units >= 0 ? 2 : -2)) / 4; }
constexpr int DialogUnitsToPixelsY(int units) { return (units * kDialogBaseY + (units >= 0 ? 4 : -4)) / 8; }

}  // namespace platform::detail
