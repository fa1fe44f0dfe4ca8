// Nearest-colour search in a logical palette, made a lookup by a grid over
// the colour cube that remembers, per cell, the answer for each colour in it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/pixel_formats.h"

namespace platform::gdi {

// Smallest squared RGB distance; the first entry wins ties. -1 for no entries.
int NearestEntry(const PALETTEENTRY* entries, int count, Rgb colour);

// Gives exactly NearestEntry's answers with two table lookups and no search.
// The steps are the same whatever the answer, so a row of colours that all
// differ takes no wrongly guessed branches. The colour cube is cut into
// cells; each points at a block of answers for its colours. A cell whose
// colours all go to one entry points at that entry's block, shared by all
// such cells; the others get blocks of their own. Cells are filled when
// first met; a palette's entries never change, so nothing goes stale.
class NearestColourCache {
 public:
  int Find(const std::vector<PALETTEENTRY>& entries, Rgb colour) {
    if (cells_.empty()) cells_.assign(kCells, kUnknown);
    std::uint32_t cell = ((RedOf(colour) >> kShift) << (2 * kBits)) | ((GreenOf(colour) >> kShift) << kBits) |
                         (BlueOf(colour) >> kShift);
    std::uint16_t block = cells_[cell];
    if (block == kUnknown) block = cells_[cell] = FillCell(entries, cell);
    return answers_[(static_cast<std::uint32_t>(block) << (3 * kShift)) + Within(colour)];
  }

 private:
  static constexpr int kBits = 5;  // 32 cells a channel, 8 levels each
  static constexpr int kShift = 8 - kBits;
  static constexpr int kSide = 1 << kShift;
  static constexpr std::uint32_t kBlock = kSide * kSide * kSide;
  static constexpr std::uint32_t kCells = 1u << (3 * kBits);
  // Blocks number at most one per entry (1024) and one per cell.
  static constexpr std::uint16_t kUnknown = 0xFFFF;

  // The colour's place among the colours of its cell.
  static std::uint32_t Within(Rgb colour) {
    constexpr std::uint32_t mask = kSide - 1;
    return ((RedOf(colour) & mask) << (2 * kShift)) | ((GreenOf(colour) & mask) << kShift) | (BlueOf(colour) & mask);
  }
  std::uint16_t FillCell(const std::vector<PALETTEENTRY>& entries, std::uint32_t cell);
  std::uint16_t UniformBlock(std::uint16_t entry);

  std::vector<std::uint16_t> cells_;    // each cell's block
  std::vector<std::uint16_t> answers_;  // kBlock answers per block
  std::vector<std::uint16_t> uniform_;  // per entry: its block of nothing but itself, once made
};

}  // namespace platform::gdi
