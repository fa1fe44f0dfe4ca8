// Nearest-colour search in a logical palette, made a lookup by a grid over
// the colour cube that remembers, per cell, the few entries that can be
// nearest to any colour inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/pixel_formats.h"

namespace platform::gdi {

// Smallest squared RGB distance; the first entry wins ties. -1 for no entries.
int NearestEntry(const PALETTEENTRY* entries, int count, Rgb colour);

// Gives exactly NearestEntry's answers, as one or two table lookups. The
// colour cube is cut into cells; a cell's candidates are the entries whose
// nearest point of the cell is no farther than the smallest farthest point of
// any entry. A cell with one candidate stores it; otherwise the answer for
// each colour of the cell is worked out among the candidates, in entry order
// so the first entry still wins ties. Cells are filled when first met.
class NearestColourCache {
 public:
  int Find(const std::vector<PALETTEENTRY>& entries, Rgb colour) {
    if (cells_.empty()) cells_.assign(kCells, kUnknown);
    std::uint32_t cell = ((RedOf(colour) >> kShift) << (2 * kBits)) | ((GreenOf(colour) >> kShift) << kBits) |
                         (BlueOf(colour) >> kShift);
    std::uint32_t slot = cells_[cell];
    if (slot == kUnknown) slot = cells_[cell] = FillCell(entries, cell);
    if ((slot & kSingle) != 0) return static_cast<int>(slot & ~kSingle);
    return answers_[slot + Within(colour)];
  }
  void Clear() {
    cells_.clear();
    answers_.clear();
  }

 private:
  static constexpr int kBits = 6;  // 64 cells a channel, 4 levels each
  static constexpr int kShift = 8 - kBits;
  static constexpr int kSide = 1 << kShift;
  static constexpr std::uint32_t kCells = 1u << (3 * kBits);
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
  static constexpr std::uint32_t kSingle = 0x80000000;  // the cell's one candidate

  // The colour's place among the kSide^3 colours of its cell.
  static std::uint32_t Within(Rgb colour) {
    constexpr std::uint32_t mask = kSide - 1;
    return ((RedOf(colour) & mask) << (2 * kShift)) | ((GreenOf(colour) & mask) << kShift) | (BlueOf(colour) & mask);
  }
  std::uint32_t FillCell(const std::vector<PALETTEENTRY>& entries, std::uint32_t cell);

  std::vector<std::uint32_t> cells_;     // kSingle | entry, or where the cell's answers start
  std::vector<std::uint16_t> answers_;  // kSide^3 entries per cell with several candidates
};

}  // namespace platform::gdi
