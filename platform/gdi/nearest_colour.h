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

// Gives exactly NearestEntry's answers with two table lookups and no
// search. The colour cube is cut into cells; a cell's candidates are the
// entries whose nearest point of the cell is no farther than the smallest
// farthest point of any entry. A cell with one candidate points at a block
// that holds only that entry; otherwise the answer for each colour of the
// cell is worked out among its candidates, in entry order so the first entry
// still wins ties. Cells are filled when first met.
class NearestColourCache {
 public:
  int Find(const std::vector<PALETTEENTRY>& entries, Rgb colour) {
    if (cells_.empty()) cells_.assign(kCells, kUnknown);
    std::uint32_t cell = ((RedOf(colour) >> kShift) << (2 * kBits)) | ((GreenOf(colour) >> kShift) << kBits) |
                         (BlueOf(colour) >> kShift);
    std::uint32_t block = cells_[cell];
    if (block == kUnknown) block = cells_[cell] = FillCell(entries, cell);
    return answers_[block + Within(colour)];
  }
  void Clear() {
    cells_.clear();
    answers_.clear();
    uniform_.clear();
  }

 private:
  static constexpr int kBits = 5;  // 32 cells a channel, 8 levels each
  static constexpr int kShift = 8 - kBits;
  static constexpr int kSide = 1 << kShift;
  static constexpr std::uint32_t kBlock = kSide * kSide * kSide;
  static constexpr std::uint32_t kCells = 1u << (3 * kBits);
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;

  // The colour's place among the colours of its cell.
  static std::uint32_t Within(Rgb colour) {
    constexpr std::uint32_t mask = kSide - 1;
    return ((RedOf(colour) & mask) << (2 * kShift)) | ((GreenOf(colour) & mask) << kShift) | (BlueOf(colour) & mask);
  }
  std::uint32_t FillCell(const std::vector<PALETTEENTRY>& entries, std::uint32_t cell);
  std::uint32_t UniformBlock(std::uint16_t entry);

  std::vector<std::uint32_t> cells_;    // where each cell's block of answers starts
  std::vector<std::uint16_t> answers_;  // kBlock answers per block
  std::vector<std::uint32_t> uniform_;  // per entry: its block of nothing but itself, once made
};

}  // namespace platform::gdi
