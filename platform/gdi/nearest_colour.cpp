#include "platform/gdi/nearest_colour.h"

#include <algorithm>
#include <array>

namespace platform::gdi {

int NearestEntry(const PALETTEENTRY* entries, int count, Rgb colour) {
  int red = static_cast<int>(RedOf(colour)), green = static_cast<int>(GreenOf(colour));
  int blue = static_cast<int>(BlueOf(colour));
  int best = -1;
  int bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    int dr = entries[i].peRed - red, dg = entries[i].peGreen - green, db = entries[i].peBlue - blue;
    int distance = dr * dr + dg * dg + db * db;
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return best;
}

namespace {

// Past this many candidates, comparing them in pairs costs more than
// answering each colour of the cell.
constexpr std::size_t kPruneLimit = 64;

// Squared distances from a value to the nearest and the farthest level of
// the span low..high of one channel.
int NearSquare(int value, int low, int high) {
  int d = value < low ? low - value : value > high ? value - high : 0;
  return d * d;
}
int FarSquare(int value, int low, int high) {
  int d = std::max(value - low, high - value);
  return d * d;
}

// One channel's share of how much farther a is than b, at its largest over
// the span low..high: the share is linear in the level, so it is largest at
// one end.
int LargestTerm(int a, int b, int low, int high) {
  const int atLow = (low - a) * (low - a) - (low - b) * (low - b);
  const int atHigh = (high - a) * (high - a) - (high - b) * (high - b);
  return atLow > atHigh ? atLow : atHigh;
}

// Whether entry a is nearer than entry b to every colour of the box
// low..high, or as near where a comes first. The channels' shares add up,
// each on its own, so their largest values add up to the largest difference.
bool BeatsEverywhere(const PALETTEENTRY& a, const PALETTEENTRY& b, bool aFirst, const int low[3], const int high[3]) {
  const int largest = LargestTerm(a.peRed, b.peRed, low[0], high[0]) +
                      LargestTerm(a.peGreen, b.peGreen, low[1], high[1]) +
                      LargestTerm(a.peBlue, b.peBlue, low[2], high[2]);
  return aFirst ? largest <= 0 : largest < 0;
}

}  // namespace

// The candidates are the entries whose nearest point of the cell is no
// farther than the smallest farthest point of any entry; every colour of the
// cell has its nearest entry among them. A candidate that another one beats
// at every colour of the cell is never an answer and is dropped; when one is
// left, it answers the whole cell, found without visiting its colours.
std::uint16_t NearestColourCache::FillCell(const std::vector<PALETTEENTRY>& entries, std::uint32_t cell) {
  constexpr int kMask = (1 << kBits) - 1;
  const int low[3] = {static_cast<int>((cell >> (2 * kBits)) & kMask) << kShift,
                      static_cast<int>((cell >> kBits) & kMask) << kShift, static_cast<int>(cell & kMask) << kShift};
  const int high[3] = {low[0] + kSide - 1, low[1] + kSide - 1, low[2] + kSide - 1};
  int bound = -1;
  for (const PALETTEENTRY& e : entries) {
    const int far = FarSquare(e.peRed, low[0], high[0]) + FarSquare(e.peGreen, low[1], high[1]) +
                    FarSquare(e.peBlue, low[2], high[2]);
    if (bound < 0 || far < bound) bound = far;
  }
  std::vector<PALETTEENTRY> candidates;
  std::vector<std::uint16_t> indices;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PALETTEENTRY& e = entries[i];
    const int near = NearSquare(e.peRed, low[0], high[0]) + NearSquare(e.peGreen, low[1], high[1]) +
                     NearSquare(e.peBlue, low[2], high[2]);
    if (near > bound) continue;
    candidates.push_back(e);
    indices.push_back(static_cast<std::uint16_t>(i));
  }
  // In entry order, so the first entry still wins ties among them.
  std::vector<PALETTEENTRY> kept;
  std::vector<std::uint16_t> keptIndices;
  const bool prune = candidates.size() <= kPruneLimit;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    bool beaten = false;
    for (std::size_t e = 0; prune && e < candidates.size() && !beaten; ++e)
      beaten = e != c && BeatsEverywhere(candidates[e], candidates[c], e < c, low, high);
    if (beaten) continue;
    kept.push_back(candidates[c]);
    keptIndices.push_back(indices[c]);
  }
  if (kept.size() == 1) return UniformBlock(keptIndices[0]);
  // Squared distances less the colour's own square, which all share: the
  // order is the same, and what is left is linear in the colour, so along a
  // row of blue levels each entry's score falls by the same step.
  const std::size_t count = kept.size();
  std::vector<int> square(count), rowScore(count), blueStep(count);
  for (std::size_t k = 0; k < count; ++k) {
    const PALETTEENTRY& e = kept[k];
    square[k] = e.peRed * e.peRed + e.peGreen * e.peGreen + e.peBlue * e.peBlue;
    blueStep[k] = 2 * e.peBlue;
  }
  std::array<std::uint16_t, kBlock> block;
  std::uint16_t* out = block.data();
  for (int r = low[0]; r <= high[0]; ++r)
    for (int g = low[1]; g <= high[1]; ++g) {
      for (std::size_t k = 0; k < count; ++k)
        rowScore[k] = square[k] - 2 * (kept[k].peRed * r + kept[k].peGreen * g) - blueStep[k] * low[2];
      for (int b = low[2]; b <= high[2]; ++b) {
        std::size_t best = 0;
        int bestScore = rowScore[0];
        for (std::size_t k = 1; k < count; ++k) {
          const bool nearer = rowScore[k] < bestScore;
          best = nearer ? k : best;
          bestScore = nearer ? rowScore[k] : bestScore;
        }
        *out++ = keptIndices[best];
        for (std::size_t k = 0; k < count; ++k) rowScore[k] -= blueStep[k];
      }
    }
  // Left unpruned, the candidates may still all lose to one.
  if (std::all_of(block.begin(), block.end(), [&](std::uint16_t a) { return a == block[0]; }))
    return UniformBlock(block[0]);
  const std::size_t start = answers_.size();
  answers_.insert(answers_.end(), block.begin(), block.end());
  return static_cast<std::uint16_t>(start / kBlock);
}

std::uint16_t NearestColourCache::UniformBlock(std::uint16_t entry) {
  if (uniform_.size() <= entry) uniform_.resize(entry + 1u, kUnknown);
  if (uniform_[entry] == kUnknown) {
    uniform_[entry] = static_cast<std::uint16_t>(answers_.size() / kBlock);
    answers_.insert(answers_.end(), kBlock, entry);
  }
  return uniform_[entry];
}

}  // namespace platform::gdi
