#include "geometry/normal.h"

#include <cmath>

#include "tests/geometry/expect_vec.h"

namespace geometry {
namespace {

TEST(Normal, TriangleNormalIsUnitAndOriented) {
  Vec3 out;
  TriangleNormal(out, {0, 0, 0}, {2, 0, 0}, {0, 5, 0});
  EXPECT_VEC_EQ(out, 0, 0, 1);
  TriangleNormal(out, {0, 0, 0}, {1, 1, 1}, {2, 2, 2});  // degenerate: the X axis
  EXPECT_VEC_EQ(out, 1, 0, 0);
}

TEST(Normal, PolygonNormalSkipsDegenerateFirstTriangle) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 3}};
  Vec3 out = {9, 9, 9};
  PolygonNormal(out, points, 4);
  EXPECT_VEC_EQ(out, 0, -1, 0);
}

TEST(Normal, PolygonNormalStopsAtFirstLongCrossProduct) {
  // The second triangle would flip the normal; the first is long enough.
  const Vec3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-5, -5, 0}};
  Vec3 out = {9, 9, 9};
  PolygonNormal(out, square, 4);
  EXPECT_VEC_EQ(out, 0, 0, 1);
}

TEST(Normal, PolygonNormalKeepsTheLongestShortCrossProduct) {
  // Both cross products are below the threshold: the longer (second) wins
  // over the first, and the shorter third does not replace it.
  const Vec3 points[] = {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.1, 0}, {0, 0, -0.01}, {0, 0.0001, 0}};
  Vec3 out = {9, 9, 9};
  PolygonNormal(out, points, 5);
  const double l = std::sqrt(1.01);
  EXPECT_VEC_NEAR(out, -1 / l, 0.1 / l, 0, 1e-12);
}

TEST(Normal, PolygonNormalLeavesOutWithoutArea) {
  const Vec3 line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  Vec3 out = {9, 8, 7};
  PolygonNormal(out, line, 3);
  EXPECT_VEC_EQ(out, 9, 8, 7);
  PolygonNormal(out, line, 2);
  EXPECT_VEC_EQ(out, 9, 8, 7);
  PolygonNormal(out, line, 0);
  EXPECT_VEC_EQ(out, 9, 8, 7);
}

TEST(Normal, FirstPolygonNormalTakesFirstNonZeroCross) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 3}, {0, 5, 0}};
  Vec3 out;
  FirstPolygonNormal(out, points, 5);
  EXPECT_VEC_EQ(out, 0, -1, 0);
}

}  // namespace
}  // namespace geometry
