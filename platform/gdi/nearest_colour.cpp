#include "platform/gdi/nearest_colour.h"

#include <algorithm>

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

}  // namespace

std::uint32_t NearestColourCache::FillCell(const std::vector<PALETTEENTRY>& entries, std::uint32_t cell) {
  constexpr int kMask = (1 << kBits) - 1;
  int low[3] = {static_cast<int>((cell >> (2 * kBits)) & kMask) << kShift,
                static_cast<int>((cell >> kBits) & kMask) << kShift, static_cast<int>(cell & kMask) << kShift};
  int high[3] = {low[0] + kSide - 1, low[1] + kSide - 1, low[2] + kSide - 1};
  int bound = -1;
  for (const PALETTEENTRY& e : entries) {
    int far = FarSquare(e.peRed, low[0], high[0]) + FarSquare(e.peGreen, low[1], high[1]) +
              FarSquare(e.peBlue, low[2], high[2]);
    if (bound < 0 || far < bound) bound = far;
  }
  std::vector<PALETTEENTRY> candidates;
  std::vector<std::uint16_t> indices;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PALETTEENTRY& e = entries[i];
    int near = NearSquare(e.peRed, low[0], high[0]) + NearSquare(e.peGreen, low[1], high[1]) +
               NearSquare(e.peBlue, low[2], high[2]);
    if (near > bound) continue;
    candidates.push_back(e);
    indices.push_back(static_cast<std::uint16_t>(i));
  }
  if (candidates.size() == 1) return UniformBlock(indices[0]);
  std::uint32_t start = static_cast<std::uint32_t>(answers_.size());
  for (int r = low[0]; r <= high[0]; ++r)
    for (int g = low[1]; g <= high[1]; ++g)
      for (int b = low[2]; b <= high[2]; ++b) {
        int nearest = NearestEntry(candidates.data(), static_cast<int>(candidates.size()),
                                   MakeRgb(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b)));
        answers_.push_back(indices[static_cast<std::size_t>(nearest)]);
      }
  return start;
}

std::uint32_t NearestColourCache::UniformBlock(std::uint16_t entry) {
  if (uniform_.size() <= entry) uniform_.resize(entry + 1u, kUnknown);
  if (uniform_[entry] == kUnknown) {
    uniform_[entry] = static_cast<std::uint32_t>(answers_.size());
    answers_.insert(answers_.end(), kBlock, entry);
  }
  return uniform_[entry];
}

}  // namespace platform::gdi
