/*
 * Checks line and plane intersection, projections, mirroring and the largest distance to a set of
 * points, using axis-aligned planes whose results can be worked out by hand.
 */
#include "geometry/plane.h"

#include "tests/geometry/expect_vec.h"

namespace geometry {
namespace {

TEST(Plane, LinePlaneIntersectHitsAndParallel) {
  Vec3 out = {7, 7, 7};
  // The direction need not be a unit vector: t = (3 - 10) / -2 = 3.5, so z = 10 - 2 * 3.5 = 3.
  ASSERT_EQ(LinePlaneIntersect(out, {1, 2, 10}, {0, 0, -2}, {0, 0, 3}, {0, 0, 1}), 1);
  EXPECT_VEC_EQ(out, 1, 2, 3);

  out = {7, 7, 7};
  EXPECT_EQ(LinePlaneIntersect(out, {1, 2, 10}, {1, 1, 0}, {0, 0, 3}, {0, 0, 1}), 0);
  EXPECT_VEC_EQ(out, 7, 7, 7);
}

TEST(Plane, ProjectRejectAndMirror) {
  Vec3 out;
  VecProjectOnto(out, {0, 0, 1}, {3, 4, 5});
  EXPECT_VEC_EQ(out, 0, 0, 5);
  VecReject(out, {3, 4, 5}, {0, 0, 1});
  EXPECT_VEC_EQ(out, 3, 4, 0);
  const Vec3 n = {0, 0, 2};
  VecRejectUnit(out, {3, 4, 5}, n);
  EXPECT_VEC_EQ(out, 3, 4, 0);
  EXPECT_VEC_EQ(n, 0, 0, 2);
  // The point lies 3 above the plane z = 2, so its image lies 3 below, at -1.
  VecMirrorPoint(out, {1, 1, 5}, {0, 0, 2}, {0, 0, 1});
  EXPECT_VEC_EQ(out, 1, 1, -1);
  ProjectPointOnPlane(out, {1, 2, 9}, {5, 5, 3}, {0, 0, 1});
  EXPECT_VEC_EQ(out, 1, 2, 3);
}

TEST(Plane, MaxDistance) {
  const Vec3 points[] = {{1, 0, 0}, {0, 3, 0}, {0, 0, -2}};
  EXPECT_DOUBLE_EQ(MaxDistance({0, 0, 0}, points, 3), 3);
  EXPECT_DOUBLE_EQ(MaxDistance({0, 0, 0}, points, 1), 1);
  EXPECT_EQ(MaxDistance({0, 0, 0}, points, 0), 0.0);
}

}  // namespace
}  // namespace geometry
