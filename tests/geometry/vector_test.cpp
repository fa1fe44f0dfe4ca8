/*
 * Checks the vector functions against values small enough to work out by hand, with weight on the
 * edges: zero and subnormal input, parallel or perpendicular operands, and a destination that is
 * also an operand. Each test builds its own vectors, so the tests share no state. Within a test,
 * later calls often work on the result of earlier ones, so changing one step shifts the numbers
 * expected after it.
 */
#include "geometry/vector.h"

#include <cmath>
#include <limits>

#include "tests/geometry/expect_vec.h"

namespace geometry {
namespace {

TEST(Vector, NormalizeZeroAndTinyVectors) {
  // VecNormalize turns the zero vector into the x axis and still returns 0, so the caller must
  // read the return value to notice it. VecNormalizeIfLong leaves such a vector alone.
  Vec3 v = {0, 0, 0};
  EXPECT_EQ(VecNormalize(v), 0.0);
  EXPECT_VEC_EQ(v, 1, 0, 0);

  Vec3 w = {0, 0, 0};
  EXPECT_EQ(VecNormalizeIfLong(w), 0.0);
  EXPECT_VEC_EQ(w, 0, 0, 0);

  // A subnormal vector is not longer than the threshold: only x is replaced.
  const double tiny = std::numeric_limits<double>::denorm_min();
  Vec3 s = {0, tiny, tiny};
  VecNormalize(s);
  // Exact EXPECT_EQ matters here: EXPECT_DOUBLE_EQ accepts four ULPs, and denorm_min is one ULP
  // from 0.
  EXPECT_EQ(s.x, 1.0);
  EXPECT_EQ(s.y, tiny);
  Vec3 s2 = {0, tiny, 0};
  VecNormalizeIfLong(s2);
  EXPECT_VEC_EQ(s2, 0, tiny, 0);
}

TEST(Vector, NormalizeReturnsLengthAndMakesUnit) {
  Vec3 v = {3, 0, 4};
  // sqrt(9 + 0 + 16) = 5, then 3/5 = 0.6 and 4/5 = 0.8.
  EXPECT_DOUBLE_EQ(VecNormalize(v), 5.0);
  EXPECT_VEC_EQ(v, 0.6, 0, 0.8);
  Vec3 w = {0, -2, 0};
  EXPECT_DOUBLE_EQ(VecNormalizeIfLong(w), 2.0);
  EXPECT_VEC_EQ(w, 0, -1, 0);
}

TEST(Vector, UnitCrossOfParallelVectorsIsZero) {
  // The nines show that the zero result is really written, not left over.
  Vec3 out = {9, 9, 9};
  VecUnitCross(out, {1, 2, 3}, {2, 4, 6});
  EXPECT_VEC_EQ(out, 0, 0, 0);
  // The raw cross product is (0, 0, 6); dividing by its length 6 gives the unit z axis.
  VecUnitCross(out, {2, 0, 0}, {0, 3, 0});
  EXPECT_VEC_EQ(out, 0, 0, 1);
}

TEST(Vector, CrossMayOverwriteAnOperand) {
  Vec3 a = {1, 0, 0};
  // z is a.x * 1 - a.y * 0. If the new x, 0, were stored before z was computed, z would come out 0
  // instead of 1.
  VecCross(a, a, {0, 1, 0});
  EXPECT_VEC_EQ(a, 0, 0, 1);
  Vec3 b = {0, 1, 0};
  VecUnitCross(b, {0, 0, 2}, b);
  EXPECT_VEC_EQ(b, -1, 0, 0);
}

TEST(Vector, DivComponentsReplacesZeroDivisorsInPlace) {
  Vec3 d = {2, 0, 4};
  Vec3 out;
  // The divisor's 0 is replaced by 1 in d itself, so the quotients are 2/2, 3/1 and 8/4.
  VecDivComponents(out, d, {2, 3, 8});
  EXPECT_VEC_EQ(out, 1, 3, 2);
  EXPECT_VEC_EQ(d, 2, 1, 4);
}

TEST(Vector, ComponentOperationsAcceptAliasedDestination) {
  Vec3 a = {1, 2, 3};
  const Vec3 b = {10, 20, 30};
  VecAdd(a, a, b);
  EXPECT_VEC_EQ(a, 11, 22, 33);
  VecFromTo(a, a, b);  // b - a
  EXPECT_VEC_EQ(a, -1, -2, -3);
  VecReverseSubInPlace(a, b);  // b - a
  EXPECT_VEC_EQ(a, 11, 22, 33);
  VecSubInPlace(a, b);
  EXPECT_VEC_EQ(a, 1, 2, 3);
  VecScale(a, 2, a);
  EXPECT_VEC_EQ(a, 2, 4, 6);
  VecDivide(a, 2, a);
  EXPECT_VEC_EQ(a, 1, 2, 3);
  VecMulInPlace(a, b);
  EXPECT_VEC_EQ(a, 10, 40, 90);
  VecNegated(a, a);
  EXPECT_VEC_EQ(a, -10, -40, -90);
  Vec3 tmp;
  Vec3 out;
  VecAdd(out, {1, 1, 1}, VecScale(tmp, 3, {0, 1, 0}));  // calls nest
  EXPECT_VEC_EQ(out, 1, 4, 1);
}

TEST(Vector, CentroidMidpointAndEmptyCentroid) {
  const Vec3 points[] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 8}};
  Vec3 c;
  // The sums are (4, 8, 8), divided by 4.
  VecCentroid(c, 4, points);
  EXPECT_VEC_EQ(c, 1, 2, 2);
  VecMidpoint(c, points[1], points[3]);
  EXPECT_VEC_EQ(c, 1, 2, 4);
  VecCentroid(c, 0, points);
  // NaN compares unequal even to itself, hence isnan.
  EXPECT_TRUE(std::isnan(c.x) && std::isnan(c.y) && std::isnan(c.z));
}

TEST(Vector, FacingRulesDifferOnlyAtRightAngles) {
  struct Case {
    Vec3 v, ref;
    Vec3 toward, away;
  } cases[] = {
      {{1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {-1, 0, 0}},
      {{1, 0, 0}, {-1, 1, 0}, {-1, 0, 0}, {1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}},  // dot 0: both keep v
  };
  for (const Case& c : cases) {
    Vec3 t = c.v, a = c.v;
    VecFaceToward(t, c.ref);
    VecFaceAway(a, c.ref);
    EXPECT_VEC_EQ(t, c.toward.x, c.toward.y, c.toward.z);
    EXPECT_VEC_EQ(a, c.away.x, c.away.y, c.away.z);
  }
}

TEST(Vector, MetricsAndComparisons) {
  EXPECT_DOUBLE_EQ(VecDot({1, 2, 3}, {4, 5, 6}), 32);
  EXPECT_DOUBLE_EQ(VecLengthSquared({1, 2, 2}), 9);
  EXPECT_DOUBLE_EQ(VecDistance({1, 1, 1}, {4, 5, 1}), 5);
  EXPECT_DOUBLE_EQ(VecAbsCosine({1, 0, 0}, {-2, 0, 0}), 1);
  // The dot product is 3 and the lengths are sqrt(2) and 3, so the cosine is 1/sqrt(2).
  EXPECT_DOUBLE_EQ(VecAbsCosine({1, 1, 0}, {0, 3, 0}), std::sqrt(0.5));
  EXPECT_EQ(VecAbsCosine({0, 0, 0}, {1, 0, 0}), 0.0);
  EXPECT_EQ(VecEqual({1, 2, 3}, {1, 2, 3}), 1);
  EXPECT_EQ(VecEqual({1, 2, 3}, {1, 2, 3.0000000001}), 0);
  Vec3 a = {1, 2, 3}, b = {4, 5, 6};
  VecSwap(a, b);
  EXPECT_VEC_EQ(a, 4, 5, 6);
  EXPECT_VEC_EQ(b, 1, 2, 3);
  double x = 1, y = 2;
  SwapDoubles(x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
}

}  // namespace
}  // namespace geometry
