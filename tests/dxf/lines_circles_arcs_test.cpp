#include <cmath>
#include <string>

#include "dxf/ocs.h"
#include "tests/dxf/conversion_fixture.h"
#include "tests/support/dxf_builder.h"

namespace dxf {
namespace {

using orvo::testing::DxfBuilder;
using orvo::testing::Drawing;
using testing::ConversionTest;
using testing::WithoutNegativeZeros;

constexpr const char* kEllipseEnd = "127 127 127 0 ( RGBA )\n\"ellipse\" ( name )\n0 ( flags )\n\"CEND\"\nC_ELLIPSE\nDROP\n";

using RoundTest = ConversionTest;

TEST_F(RoundTest, CircleBecomesEllipse) {
  const std::string zsc =
      Convert(Drawing(DxfBuilder().Entity("CIRCLE").Group(8, "0").Point(10, 10, 20, 0).Group(40, 5.0)), "0.1");
  EXPECT_EQ(WithoutNegativeZeros(zsc),
            std::string("1 2 0 ( center )\n0.5 0 0 ( a )\n0 0.5 0 ( b )\n0 0 1 ( dvect )\n") + kEllipseEnd);
}

TEST_F(RoundTest, CircleWithThicknessBecomesCylinder) {
  const std::string zsc = Convert(
      Drawing(DxfBuilder().Entity("CIRCLE").Point(10, 10, 20, 0).Group(40, 5.0).Group(39, 10.0)), "0.1");
  EXPECT_EQ(WithoutNegativeZeros(zsc),
            "( surface )\n1 2 0 ( center )\n0.5 0 0 ( a )\n0 0.5 0 ( b )\n0 0 1 ( axis )\n"
            "( first bounding plane )\n1 2 0 ( p1 )\n0 1 0 ( m1 )\n1 0 0 ( n1 )\n"
            "( second bounding plane )\n1 2 1 ( p2 )\n0 1 0 ( m2 )\n1 0 0 ( n2 )\n"
            "127 127 127 0 ( RGBA )\n\"cylinder\" ( name )\n0 ( flags )\n\"CEND\"\nC_CYLINDER\nDROP\n");
}

TEST_F(RoundTest, ArcAnglesInRadiansUnchanged) {
  const std::string zsc = Convert(Drawing(
      DxfBuilder().Entity("ARC").Point(10, 0, 0, 0).Group(40, 1.0).Group(50, 270.0).Group(51, 90.0)));
  EXPECT_NE(zsc.find("\n4.71239 1.5708 ( start, end )\n"), std::string::npos);  // no swap, no wrap
  EXPECT_NE(zsc.find("\n4096 ( flags )\n\"CEND\"\nC_ELLIPSE\n"), std::string::npos);

  const std::string sector = Convert(Drawing(
      DxfBuilder().Entity("ARC").Point(10, 0, 0, 0).Group(40, 1.0).Group(39, -2.0).Group(51, 90.0)));
  EXPECT_NE(sector.find("\n0 0 -2 ( p2 )\n"), std::string::npos);
  EXPECT_NE(sector.find("\n0 1.5708 ( start, end )\n"), std::string::npos);
  EXPECT_NE(sector.find("\n4096 ( flags )\n\"CEND\"\nC_CYLINDER\n"), std::string::npos);
}

TEST_F(RoundTest, ElevationGivesCenterZ) {
  const std::string zsc = Convert(Drawing(DxfBuilder().Entity("CIRCLE").Group(10, 1.0).Group(38, 7.0)));
  EXPECT_EQ(WithoutNegativeZeros(zsc.substr(0, zsc.find('\n'))), "1 0 7 ( center )");
}

// Centers and in-plane axes follow the arbitrary-axis rule of the format.
TEST_F(RoundTest, ExtrusionGivesObjectCoordinates) {
  struct Case {
    const char* what;
    Vec3 n;
    const char* center;  // of OCS center (1, 2, 3), radius 2
    const char* a;
    const char* b;
    const char* dvect;
  } cases[] = {
      {"mirrored", {0, 0, -1}, "-1 2 -3", "-2 0 0", "0 2 0", "0 0 -1"},
      {"along Y", {0, 1, 0}, "-1 3 2", "-2 0 0", "0 0 2", "0 1 0"},
      {"along X", {1, 0, 0}, "3 1 2", "0 2 0", "0 0 2", "1 0 0"},
      {"long extrusion is normalised", {0, 0, 5}, "1 2 3", "2 0 0", "0 2 0", "0 0 1"},
  };
  for (const Case& c : cases) {
    const std::string zsc = Convert(Drawing(DxfBuilder()
                                                .Entity("CIRCLE")
                                                .Point(10, 1, 2, 3)
                                                .Group(40, 2.0)
                                                .Point(210, c.n.x, c.n.y, c.n.z)));
    const std::string expected = std::string(c.center) + " ( center )\n" + c.a + " ( a )\n" + c.b + " ( b )\n" +
                                 c.dvect + " ( dvect )\n";
    EXPECT_EQ(WithoutNegativeZeros(zsc).substr(0, expected.size()), expected) << c.what;
  }
}

TEST_F(RoundTest, UnreadGroupsAreReported) {
  Convert(Drawing(DxfBuilder().Entity("CIRCLE").Group(62, 3).Group(40, 1.0)));
  EXPECT_TRUE(SawStatus("*** Circle: 62 3.000000\n"));
  Convert(Drawing(DxfBuilder().Entity("ARC").Group(11, 1.5)));
  EXPECT_TRUE(SawStatus("*** Arc: 11 1.500000\n"));
  Convert(Drawing(DxfBuilder().Entity("CIRCLE").Group(50, 45.0)));
  EXPECT_TRUE(SawStatus("*** Circle: 50 45.000000\n"));
}

TEST_F(RoundTest, RadiusDefaultsToZero) {
  const std::string zsc = Convert(Drawing(DxfBuilder().Entity("CIRCLE").Point(10, 1, 1, 1)));
  EXPECT_EQ(WithoutNegativeZeros(zsc).substr(0, 46), "1 1 1 ( center )\n0 0 0 ( a )\n0 0 0 ( b )\n0 0 1");
}

using LineTest = ConversionTest;

TEST_F(LineTest, ColourAndExtrusionAreReportedAndIgnored) {
  const std::string zsc = Convert(Drawing(DxfBuilder()
                                              .Entity("LINE")
                                              .Group(8, "WALLS")
                                              .Group(62, 7)
                                              .Group(39, 5.0)
                                              .Point(210, 0, 0, -1)
                                              .Point(10, 1, 2, 3)
                                              .Point(11, 4, 5, 6)));
  EXPECT_TRUE(SawStatus("*** Line: 62 7.000000\n"));
  EXPECT_TRUE(SawStatus("*** Line: 39 5.000000\n"));
  EXPECT_TRUE(SawStatus("*** Line: 230 -1.000000\n"));
  EXPECT_EQ(zsc.substr(0, 26), "1 2 3 ( p0 )\n4 5 6 ( p1 )\n");
}

TEST_F(LineTest, GroupsInAnyOrderLaterWins) {
  const std::string zsc = Convert(
      Drawing(DxfBuilder().Entity("LINE").Group(11, 1.5).Group(10, 9.0).Group(21, 2.0).Group(10, 1.0)));
  EXPECT_EQ(zsc.substr(0, 28), "1 0 0 ( p0 )\n1.5 2 0 ( p1 )\n");
}

TEST(MakeFrame, AxesFromExtrusion) {
  struct Case {
    Vec3 n, ax, ay;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      {{0, 0, 2}, {1, 0, 0}, {0, 2, 0}},  // ay as long as N
  };
  for (const Case& c : cases) {
    Vec3 ax, ay;
    MakeFrame(c.n, ax, ay);
    EXPECT_EQ(ax.x, c.ax.x);
    EXPECT_EQ(ax.y, c.ax.y);
    EXPECT_EQ(ax.z, c.ax.z);
    EXPECT_EQ(ay.x, c.ay.x);
    EXPECT_EQ(ay.y, c.ay.y);
    EXPECT_EQ(ay.z, c.ay.z);
  }
}

TEST(OcsFrame, ArbitraryAxisRule) {
  struct Case {
    Vec3 n, ax, ay;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0.01, 0, 1}, {1, 0, -0.01}, {0, 1, 0}},  // within 1/64 of Z: world Y x N
  };
  for (const Case& c : cases) {
    const OcsFrame f = MakeOcsFrame(c.n);
    Vec3 ax = c.ax;
    const double l = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    EXPECT_NEAR(f.ax.x, ax.x / l, 1e-15);
    EXPECT_NEAR(f.ax.y, ax.y / l, 1e-15);
    EXPECT_NEAR(f.ax.z, ax.z / l, 1e-15);
    EXPECT_NEAR(f.ay.x, c.ay.x, 1e-4);
    EXPECT_NEAR(f.ay.y, c.ay.y, 1e-4);
    EXPECT_NEAR(f.ay.z, c.ay.z, 1e-4);
  }
}

}  // namespace
}  // namespace dxf
