// How finely a curve is written as straight pieces: no point of a piece
// lies farther from the curve than 0.1 % of the curve's radius there.
#pragma once

namespace dxf {

// The deviation allowed, as a fraction of the radius; a little below 0.1 %
// so that the six digits written cannot carry a piece past it.
inline constexpr double kCurveTolerance = 0.0009;

// Pieces of an arc of this sweep (radians, either sign): at least 1.
int ArcPieces(double sweep);

}  // namespace dxf
