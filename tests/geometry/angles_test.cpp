#include "geometry/angles.h"

#include <cmath>
#include <numbers>

#include "geometry/vector.h"
#include "tests/geometry/expect_vec.h"

namespace geometry {
namespace {

constexpr Mat3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

TEST(Angles, AngleInFrameQuadrants) {
  const Vec3 u = {1, 0, 0}, w = {0, 1, 0};
  EXPECT_DOUBLE_EQ(AngleInFrame(w, u, w), std::acos(0.0));
  EXPECT_DOUBLE_EQ(AngleInFrame({0, -1, 0}, u, w), kFullTurn - std::acos(0.0));
  EXPECT_DOUBLE_EQ(AngleInFrame(u, u, w), 0.0);
  EXPECT_DOUBLE_EQ(AngleInFrame({-3, 0, 0}, u, w), std::numbers::pi);
  EXPECT_DOUBLE_EQ(AngleInFrame({1, -1, 0}, u, w), kFullTurn - std::numbers::pi / 4);
}

// The full turn is the rounded 6.283185308, not 2 pi: angles below the u axis
// come out 8.2e-10 larger than with the exact value, which written scripts
// show. Literal values here, so that a change of the constant is seen.
TEST(Angles, FullTurnIsTheRoundedConstant) {
  const Vec3 u = {1, 0, 0}, w = {0, 1, 0};
  const Vec3 below[] = {{0, -1, 0}, {1, -1, 0}, {-1, -0.25, 0}};
  for (const Vec3& v : below) {
    Vec3 t = v;
    VecNormalize(t);
    const double fromU = std::acos(t.x);
    const double angle = AngleInFrame(v, u, w);
    EXPECT_DOUBLE_EQ(angle, 6.283185308 - fromU);
    EXPECT_GT(angle - (2 * std::numbers::pi - fromU), 8e-10);
  }
}

TEST(Angles, AngleInFrameClampsRoundedDotProducts) {
  // Normalising this vector leaves a dot product a little above 1 with a u
  // that is itself a rounded unit vector.
  Vec3 u = {0.1, 0.7, 0.3};
  VecNormalize(u);
  Vec3 v = u;
  VecScaleInPlace(v, 3.0);
  Vec3 w = {0, 0, 1};
  const double a = AngleInFrame(v, u, w);
  EXPECT_FALSE(std::isnan(a));
  EXPECT_NEAR(a, 0.0, 1e-7);
  Vec3 t = {1 + 1e-15, 0, 0};  // not normalised further: |dot| > 1 before clamping
  EXPECT_EQ(AngleInFrame(t, {1 + 1e-15, 0, 0}, {0, 1, 0}), 0.0);
}

TEST(Angles, RotateInPlane) {
  Vec3 out;
  RotateInPlane(out, {1, 0, 0}, {0, 1, 0}, std::numbers::pi / 2);
  EXPECT_VEC_NEAR(out, 0, 1, 0, 1e-15);
}

TEST(Angles, DirectionAnglesAndBack) {
  const double s = std::sqrt(0.5);
  const Mat3 tilted = {{{s, 0, -s}, {0, 1, 0}, {s, 0, s}}};
  const Vec3 dirs[] = {{1, 2, 3}, {-1, 0.5, -2}, {0.2, -3, 0.1}, {-1, -1, 1}};
  for (const Mat3& frame : {kIdentity, tilted}) {
    for (Vec3 dir : dirs) {
      double a1 = -1, a2 = -1;
      DirectionAngles(a1, a2, dir, {0, 0, 0}, frame);
      EXPECT_GE(a1, 0.0);
      EXPECT_LT(a1, kFullTurn);
      Vec3 back;
      DirectionFromAngles(back, a1, a2, frame);
      VecNormalize(dir);
      EXPECT_VEC_NEAR(back, dir.x, dir.y, dir.z, 1e-8);
    }
  }
}

TEST(Angles, DirectionAnglesOfAxes) {
  double a1, a2;
  DirectionAngles(a1, a2, {0, 1, 0}, {0, 0, 0}, kIdentity);
  EXPECT_DOUBLE_EQ(a1, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(a2, 0.0);
  DirectionAngles(a1, a2, {1, 0, 1}, {0, 0, 0}, kIdentity);
  EXPECT_DOUBLE_EQ(a1, 0.0);
  EXPECT_NEAR(a2, std::numbers::pi / 4, 1e-15);
}

}  // namespace
}  // namespace geometry
