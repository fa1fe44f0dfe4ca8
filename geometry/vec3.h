// Three-component vectors and frames of doubles, and the constants the
// operations on them share.
#pragma once

namespace geometry {

struct Vec3 {
  double x;
  double y;
  double z;
};

// A frame: its rows are the frame's axis vectors in world coordinates.
struct Mat3 {
  Vec3 row[3];
};

// The smallest positive normal double: anything not longer is treated as zero.
inline constexpr double kLengthThreshold = 2.2250738585072014e-308;
// A full turn as the drawings' tools wrote it (ten significant digits), not
// the double nearest 2*pi; angles stay comparable with theirs.
inline constexpr double kFullTurn = 6.283185308;
// A polygon normal longer than this is taken as reliable.
inline constexpr double kPolygonNormalThreshold = 0.01;
inline constexpr double kHalf = 0.5;

}  // namespace geometry
