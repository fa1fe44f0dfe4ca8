// ELLIPSE, the dimensions' blocks, and drawings that are not LF text: lone
// CR line ends and binary DXF.
#include <cstdint>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>
#include <string>

#include "tests/dxf/conversion_fixture.h"
#include "tests/support/dxf_builder.h"

namespace dxf {
namespace {

using orvo::testing::DxfBuilder;
using orvo::testing::Drawing;
using testing::ConversionTest;
using testing::Count;
using testing::WithoutNegativeZeros;

using MoreEntitiesTest = ConversionTest;

TEST_F(MoreEntitiesTest, EllipseInItsExtrusionsFrame) {
  struct Case {
    const char* what;
    DxfBuilder entity;
    const char* expected;
  } cases[] = {
      {"full", DxfBuilder().Entity("ELLIPSE").Point(10, 1, 2, 3).Point(11, 4, 0, 0).Group(40, 0.5).Group(41, 0.0)
                   .Group(42, 6.283185307179586),
       "1 2 3 ( center )\n4 0 0 ( a )\n0 2 0 ( b )\n0 0 1 ( dvect )\n127 127 127 0 ( RGBA )\n\"ellipse\" ( name )\n"
       "0 ( flags )\n\"CEND\"\nC_ELLIPSE\nDROP\n"},
      {"partial", DxfBuilder().Entity("ELLIPSE").Point(10, 0, 0, 0).Point(11, 0, 2, 0).Group(40, 0.25).Group(41, 1.0)
                      .Group(42, 2.0),
       "0 0 0 ( center )\n0 2 0 ( a )\n-0.5 0 0 ( b )\n0 0 1 ( dvect )\n1 2 ( start, end )\n127 127 127 0 ( RGBA )\n"
       "\"ellipse\" ( name )\n4096 ( flags )\n\"CEND\"\nC_ELLIPSE\nDROP\n"},
      {"mirrored, end below start", DxfBuilder().Entity("ELLIPSE").Point(11, 2, 0, 0).Group(40, 0.5).Group(41, 6.0)
                                        .Group(42, 1.0).Point(210, 0, 0, -1),
       "0 0 0 ( center )\n2 0 0 ( a )\n0 -1 0 ( b )\n0 0 -1 ( dvect )\n6 7.28319 ( start, end )\n127 127 127 0 ( RGBA )\n"
       "\"ellipse\" ( name )\n4096 ( flags )\n\"CEND\"\nC_ELLIPSE\nDROP\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutNegativeZeros(Convert(Drawing(c.entity))), c.expected) << c.what;
}

// A dimension's lines, arcs and arrow heads are its anonymous block, drawn
// where the block has them (moved only to a clone's insertion point).
TEST_F(MoreEntitiesTest, DimensionsExpandTheirBlocks) {
  DxfBuilder blocks;
  blocks.Block("*D1").Entity("LINE").Point(10, 0, 0, 0).Point(11, 5, 0, 0)
      .Entity("SOLID").Point(10, 0, 0, 0).Point(11, 1, 0.2, 0).Point(12, 1, -0.2, 0)
      .Entity("TEXT").Group(1, "5.00").EndBlock();
  for (const char* kind : {"DIMENSION", "ARC_DIMENSION"}) {
    const std::string zsc = WithoutNegativeZeros(
        Convert(Drawing(blocks, DxfBuilder().Entity(kind).Group(2, "*D1").Point(10, 0, 0, 0).Point(13, 9, 9, 0)
                                    .Group(70, 32).Group(1, "<>"))));
    EXPECT_EQ(Count(zsc, "C_LINE\nDUP\n0 SWAP\n0 0 0 ( delta )\n"), 1) << kind;
    EXPECT_EQ(Count(zsc, "C_POLYGON\nDUP\n0 SWAP\n0 0 0 ( delta )\n"), 1) << kind;
    EXPECT_EQ(Count(zsc, " 1 0 0 ( hor )\n 0 1 0 ( vert )\n"), 2) << kind;
    EXPECT_EQ(LastStatus(), "skipped: 1 TEXT") << kind;
  }
  const std::string clone = WithoutNegativeZeros(
      Convert(Drawing(blocks, DxfBuilder().Entity("DIMENSION").Group(2, "*D1").Point(12, 3, 4, 0))));
  EXPECT_EQ(Count(clone, "\n3 4 0 ( delta )\n"), 2);
  // Inside a block, a dimension is placed with the block's own placement.
  DxfBuilder nested = blocks;
  nested.Block("B").Entity("DIMENSION").Group(2, "*D1").EndBlock();
  const std::string inner = WithoutNegativeZeros(
      Convert(Drawing(nested, DxfBuilder().Entity("INSERT").Group(2, "B").Point(10, 7, 0, 0))));
  EXPECT_EQ(Count(inner, "\n7 0 0 ( delta )\n"), 2);
}

// Lines ended by a lone CR read as lines ended by LF or CR LF.
TEST_F(MoreEntitiesTest, CarriageReturnLineEnds) {
  const std::string lf = Drawing(DxfBuilder().Entity("LINE").Point(11, 1, 2, 3).Entity("CIRCLE").Group(40, 2.0));
  std::string cr = lf;
  for (char& c : cr)
    if (c == '\n') c = '\r';
  const std::string expected = Convert(lf);
  EXPECT_NE(expected, "");
  EXPECT_EQ(Convert(cr), expected);
  EXPECT_EQ(progress_, "2 primitives converted");
}

// Binary DXF: the sentinel, then group codes of one byte (R12) or two
// (R13 on), each value in its binary form.
std::string Binary(bool wide, std::initializer_list<std::pair<int, std::string>> groups) {
  std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
  for (const auto& [code, value] : groups) {
    if (wide) {
      out.push_back(static_cast<char>(code & 255));
      out.push_back(static_cast<char>(code >> 8));
    } else {
      out.push_back(static_cast<char>(code));
    }
    if (code >= 10 && code < 60) {
      const double d = std::stod(value);
      out.append(reinterpret_cast<const char*>(&d), 8);
    } else if (code >= 60 && code < 80) {
      const std::int16_t i = static_cast<std::int16_t>(std::stoi(value));
      out.append(reinterpret_cast<const char*>(&i), 2);
    } else {
      out.append(value);
      out.push_back('\0');
    }
  }
  return out;
}

TEST_F(MoreEntitiesTest, BinaryDrawingsReadThroughTheSameTables) {
  const std::string ascii = Drawing(DxfBuilder().Entity("LINE").Point(10, 1.5, 2, 3).Point(11, 4, 5, 6)
                                        .Entity("CIRCLE").Group(40, 2.0).Group(62, 3));
  const std::string expected = Convert(ascii);
  EXPECT_NE(expected, "");
  for (const bool wide : {false, true}) {
    const std::string binary = Binary(wide, {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {10, "1.5"}, {20, "2"},
                                             {30, "3"}, {11, "4"}, {21, "5"}, {31, "6"}, {0, "CIRCLE"}, {40, "2"},
                                             {62, "3"}, {0, "ENDSEC"}, {0, "EOF"}});
    EXPECT_EQ(Convert(binary), expected) << wide;
    EXPECT_TRUE(SawStatus("*** Circle: 62 3.000000\n"));
    EXPECT_EQ(progress_, "2 primitives converted");
    // Cut short: what came before is converted, and the cut is reported.
    Convert(binary.substr(0, binary.size() - 20));
    EXPECT_TRUE(SawStatus("*** Binary drawing cut short\n"));
  }
}

}  // namespace
}  // namespace dxf

namespace dxf {
namespace {

struct Point3 {
  double x, y, z;
};

// The points of the lines written, in order (each line's p0, and the last p1).
std::vector<Point3> LinePoints(const std::string& zsc) {
  std::vector<Point3> points;
  std::istringstream in(zsc);
  Point3 last{};
  bool any = false;
  for (std::string line; std::getline(in, line);) {
    std::istringstream values(line);
    Point3 p;
    if (line.find("( p0 )") != std::string::npos && values >> p.x >> p.y >> p.z) points.push_back(p);
    if (line.find("( p1 )") != std::string::npos && values >> p.x >> p.y >> p.z) {
      last = p;
      any = true;
    }
  }
  if (any) points.push_back(last);
  return points;
}

DxfBuilder QuarterCircle(double scale, int flags) {
  const double w = std::sqrt(0.5);
  DxfBuilder b;
  b.Entity("SPLINE").Group(70, flags | 4).Group(71, 2).Group(72, 6).Group(73, 3);
  for (double k : {0, 0, 0, 1, 1, 1}) b.Group(40, k);
  for (double weight : {1.0, w, 1.0}) b.Group(41, weight);
  b.Point(10, scale, 0, 0).Point(10, scale, scale, 0).Point(10, 0, scale, 0);
  return b;
}

using SplineTest = ConversionTest;

// A rational quadratic is an exact circle: every written point on it, and
// no chord farther from it than 0.1 % of its radius, whatever its size.
TEST_F(SplineTest, PointsOnTheCurveWithinTheCurveRule) {
  for (const double r : {1.0, 1000.0, 0.01}) {
    SCOPED_TRACE(r);
    const std::string zsc = Convert(Drawing(QuarterCircle(r, 0)));
    const std::vector<Point3> points = LinePoints(zsc);
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front().x, r);
    EXPECT_EQ(points.back().y, r);
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(std::hypot(points[i].x, points[i].y), r, 1e-5 * r) << i;
      if (i + 1 == points.size()) break;
      const double mx = (points[i].x + points[i + 1].x) / 2, my = (points[i].y + points[i + 1].y) / 2;
      EXPECT_GE(std::hypot(mx, my), r * (1 - 1e-3)) << i;
    }
    EXPECT_LE(points.size(), 40u);  // not needlessly fine
  }
}

TEST_F(SplineTest, ClosedFitAndInvalidSplines) {
  EXPECT_EQ(Count(Convert(Drawing(QuarterCircle(1, 1))), "C_POLYGON\n"), 1);
  // Fit points only: the curve passes through them.
  DxfBuilder fit;
  fit.Entity("SPLINE").Group(71, 3).Group(74, 4).Point(11, 0, 0, 0).Point(11, 1, 1, 0).Point(11, 2, 0, 0)
      .Point(11, 3, 1, 0);
  const std::vector<Point3> points = LinePoints(Convert(Drawing(fit)));
  ASSERT_GE(points.size(), 4u);
  EXPECT_NEAR(points.front().x, 0, 1e-9);
  EXPECT_NEAR(points.back().x, 3, 1e-6);
  auto passes = [&points](double x, double y) {
    for (const Point3& p : points)
      if (std::hypot(p.x - x, p.y - y) < 2e-2) return true;
    return false;
  };
  EXPECT_TRUE(passes(1, 1));
  EXPECT_TRUE(passes(2, 0));
  // Knots that do not fit the control points are reported.
  DxfBuilder bad;
  bad.Entity("SPLINE").Group(71, 3).Group(40, 0.0).Group(40, 1.0).Point(10, 0, 0, 0).Point(10, 1, 0, 0);
  EXPECT_EQ(Convert(Drawing(bad)), "");
  EXPECT_TRUE(SawStatus("*** Spline of degree 3 with 2 control points and 2 knots: not written\n"));
}

}  // namespace
}  // namespace dxf

namespace dxf {
namespace {

using HatchTest = ConversionTest;

// A solid hatch: each boundary path one polygon in the hatch's plane.
TEST_F(HatchTest, SolidBoundaryPathsArePolygons) {
  DxfBuilder square;
  square.Entity("HATCH").Point(10, 0, 0, 2).Point(210, 0, 0, 1).Group(2, "SOLID").Group(70, 1).Group(71, 0)
      .Group(91, 2)
      // a polyline path
      .Group(92, 2).Group(72, 0).Group(73, 1).Group(93, 3).Group(10, 0.0).Group(20, 0.0)
      .Group(10, 4.0).Group(20, 0.0).Group(10, 4.0).Group(20, 3.0).Group(97, 0)
      // an edge path: two lines and a half circle
      .Group(92, 1).Group(93, 3)
      .Group(72, 1).Group(10, 10.0).Group(20, 0.0).Group(11, 12.0).Group(21, 0.0)
      .Group(72, 2).Group(10, 11.0).Group(20, 0.0).Group(40, 1.0).Group(50, 0.0).Group(51, 180.0).Group(73, 1)
      .Group(72, 1).Group(10, 10.0).Group(20, 0.0).Group(11, 10.0).Group(21, 0.0)
      .Group(97, 0).Group(75, 0).Group(76, 1).Group(98, 0);
  const std::string zsc = WithoutNegativeZeros(Convert(Drawing(square)));
  EXPECT_EQ(Count(zsc, "C_POLYGON\nDROP\n"), 2);
  EXPECT_EQ(zsc.substr(0, zsc.find("127 127 127")),
            "0 0 2\n4 0 2\n4 3 2\n0 0 1 ( dvect )\n3 ( count )\n");
  // The half circle from (12, 0) over (11, 1) back to (10, 0).
  EXPECT_NE(zsc.find("\n11 1 2\n"), std::string::npos) << zsc;
  EXPECT_NE(zsc.find("\n10 0 2\n12 0 2\n"), std::string::npos) << zsc;

  DxfBuilder pattern;
  pattern.Entity("HATCH").Group(2, "ANSI31").Group(70, 0).Group(91, 1).Group(92, 2).Group(93, 3)
      .Group(10, 0.0).Group(20, 0.0).Group(10, 1.0).Group(20, 0.0).Group(10, 1.0).Group(20, 1.0);
  EXPECT_EQ(Convert(Drawing(pattern)), "");
  EXPECT_TRUE(SawStatus("*** Hatch with pattern ANSI31: skipped\n"));
  EXPECT_EQ(LastStatus(), "skipped: 1 HATCH pattern");
}

}  // namespace
}  // namespace dxf
