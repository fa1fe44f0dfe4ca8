/*
 * Steps the font size down from the largest until its measured dialog units fit, then keeps that
 * answer for later calls.
 */
#include "platform/fltk/dialog_font.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include "platform/core/backend_seam.h"

namespace platform::detail::fltk {
namespace {

constexpr int kLargest = 14;
constexpr int kSmallest = 6;

int Measure() {
  constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int size = kLargest; size > kSmallest; --size) {
    fl_font(FL_HELVETICA, size);
    int width = static_cast<int>(fl_width(kLetters));
    // Width over 26 is twice the average letter; adding one rounds the halving up: 338 gives 13,
    // then 7.
    int baseX = (width / 26 + 1) / 2;
    if (baseX <= kDialogBaseX && fl_height() <= kDialogBaseY) return size;
  }
  return kSmallest;
}

}  // namespace

int DialogTextSize() {
  static const int size = Measure();
  return size;
}

}  // namespace platform::detail::fltk
