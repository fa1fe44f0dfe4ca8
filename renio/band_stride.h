// Band bitmaps are as wide as the band rounded up to a multiple of four
// pixels, so that every row of their pixel buffers is 4-byte aligned.
#pragma once

constexpr int BandStride(int bandWidth) { return (bandWidth + 3) & ~3; }
