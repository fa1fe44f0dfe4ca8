/*
 * Checks conversions between world coordinates and a frame whose rows are its axes, the turning of
 * such a frame, and the solving of a vector for its coefficients in three basis vectors. Expected
 * values are written out for simple frames; for general bases the test rebuilds the vector from
 * the coefficients instead.
 */
#include "geometry/frame.h"

#include <cmath>
#include <numbers>

#include "tests/geometry/expect_vec.h"

namespace geometry {
namespace {

constexpr Mat3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

TEST(Frame, ToLocalAndToWorldAreInverseInOrthonormalFrame) {
  const double s = std::sqrt(0.5);
  // The rows are the x and y axes turned by 45 degrees. ToLocal takes dot products with them: (1,
  // 0, 2) gives s, -s and 2.
  const Mat3 m = {{{s, s, 0}, {-s, s, 0}, {0, 0, 1}}};
  Vec3 local, world;
  ToLocal(local, {1, 0, 2}, m);
  EXPECT_VEC_NEAR(local, s, -s, 2, 1e-15);
  ToWorld(world, local, m);
  EXPECT_VEC_NEAR(world, 1, 0, 2, 1e-15);
  Vec3 c = {1, 2, 3};
  // Sums the rows weighted by the input: x = 1*s - 2*s = -s and y = 1*s + 2*s = 3s.
  ToWorld(c, c, m);  // ToWorld reads before it writes
  EXPECT_VEC_NEAR(c, -s, 3 * s, 3, 1e-15);
}

TEST(Frame, RotateFrameWithZeroAnglesKeepsFrame) {
  Mat3 m = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
  RotateFrame(m, {0, 0, 0});
  EXPECT_VEC_EQ(m.row[0], 1, 2, 3);
  EXPECT_VEC_EQ(m.row[1], 4, 5, 6);
  EXPECT_VEC_EQ(m.row[2], 7, 8, 9);
}

TEST(Frame, RotateFrameQuarterTurns) {
  const double q = std::numbers::pi / 2;
  struct Case {
    Vec3 angles;
    Vec3 r0, r1, r2;
  } cases[] = {
      {{0, 0, q}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  // about axis 2: row 0 toward row 1
      {{q, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // about axis 0: row 1 toward row 2
      {{0, q, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // about axis 1: row 2 toward row 0
  };
  for (const Case& c : cases) {
    Mat3 m = kIdentity;
    RotateFrame(m, c.angles);
    // The tolerance is needed because the cosine of the rounded pi / 2 is not exactly 0.
    EXPECT_VEC_NEAR(m.row[0], c.r0.x, c.r0.y, c.r0.z, 1e-15);
    EXPECT_VEC_NEAR(m.row[1], c.r1.x, c.r1.y, c.r1.z, 1e-15);
    EXPECT_VEC_NEAR(m.row[2], c.r2.x, c.r2.y, c.r2.z, 1e-15);
  }
}

TEST(Frame, SolveInBasisLeavesCoefficientsWithZeroDivisors) {
  double c0 = 11, c1 = 12, c2 = 13;
  SolveInBasis(c0, c1, c2, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  EXPECT_DOUBLE_EQ(c0, 1);
  EXPECT_DOUBLE_EQ(c1, 2);
  EXPECT_DOUBLE_EQ(c2, 3);

  // Marker values show that nothing was written. The basis does have a solution, (2, 3, 1), but
  // SolveInBasis does not reorder the vectors to find it.
  c0 = 11, c1 = 12, c2 = 13;
  SolveInBasis(c0, c1, c2, {1, 2, 3}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});  // A.x = 0: nothing solvable
  EXPECT_EQ(c0, 11);
  EXPECT_EQ(c1, 12);
  EXPECT_EQ(c2, 13);
}

TEST(Frame, DecomposeInBasisChoosesPivots) {
  struct Case {
    const char* what;
    Vec3 basis[3];
  } cases[] = {
      {"plain order", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"basis 0 has no x, basis 1 has", {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {"only basis 2 has x", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
      {"basis 1 parallel to basis 0 in xy", {{1, 1, 0}, {2, 2, 1}, {0, 1, 0}}},
      {"skewed", {{2, 1, 0}, {0.5, 3, 1}, {-1, 0.25, 2}}},
  };
  const Vec3 v = {1.5, -2, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double k[3] = {0, 0, 0};
    DecomposeInBasis(k, v, c.basis);
    // Rebuilds v from the coefficients, so no case needs its own expected numbers. For the basis
    // parallel in xy they are -6.5, 4 and -3.5.
    const Vec3 back = {k[0] * c.basis[0].x + k[1] * c.basis[1].x + k[2] * c.basis[2].x,
                       k[0] * c.basis[0].y + k[1] * c.basis[1].y + k[2] * c.basis[2].y,
                       k[0] * c.basis[0].z + k[1] * c.basis[1].z + k[2] * c.basis[2].z};
    EXPECT_VEC_NEAR(back, v.x, v.y, v.z, 1e-12);
  }
}

}  // namespace
}  // namespace geometry
