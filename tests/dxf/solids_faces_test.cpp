#include <string>

#include "tests/dxf/conversion_fixture.h"
#include "tests/support/dxf_builder.h"

namespace dxf {
namespace {

using orvo::testing::DxfBuilder;
using orvo::testing::Drawing;
using testing::ConversionTest;
using testing::WithoutNegativeZeros;

DxfBuilder Solid(int corners) {
  DxfBuilder b;
  b.Entity("SOLID").Group(8, "0").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 0, 1, 0);
  if (corners == 4) b.Point(13, 1, 1, 0);
  return b;
}

using SolidTest = ConversionTest;

TEST_F(SolidTest, FourCornersBecomeAnOutline) {
  EXPECT_EQ(WithoutNegativeZeros(Convert(Drawing(Solid(4)))),
            "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 1 ( dvect )\n4 ( count )\n127 127 127 0 ( RGBA )\n"
            "\"polygon\" ( name )\n0 ( flags )\n\"CEND\"\nC_POLYGON\nDROP\n");
}

TEST_F(SolidTest, ThicknessGivesPrism) {
  const std::string quad = WithoutNegativeZeros(Convert(Drawing(Solid(4).Group(39, 3.0))));
  EXPECT_EQ(quad.substr(0, 59), "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 3 ( dvect )\n4 ( count )\n127 127");
  EXPECT_NE(quad.find("C_POLYHEDRON\n\nDROP\n"), std::string::npos);
  const std::string tri = WithoutNegativeZeros(Convert(Drawing(Solid(3).Group(39, -2.0))));
  EXPECT_EQ(tri.substr(0, 47), "0 0 0\n1 0 0\n0 1 0\n0 0 -2 ( dvect )\n3 ( count )\n");
  EXPECT_NE(tri.find("\"polyhedron\""), std::string::npos);
}

TEST_F(SolidTest, ThreeCornersWithoutThicknessIsTriangle) {
  const std::string zsc = WithoutNegativeZeros(Convert(Drawing(Solid(3))));
  EXPECT_EQ(zsc.substr(0, 47), "0 0 0\n1 0 0\n0 1 0\n0 0 1 ( dvect )\n3 ( count )\n1");
}

TEST_F(SolidTest, MirroredExtrusionPlacesCornersInTheWorld) {
  const std::string zsc = WithoutNegativeZeros(Convert(Drawing(Solid(4).Point(210, 0, 0, -1).Group(39, 2.0))));
  EXPECT_EQ(zsc.substr(0, 55), "0 0 0\n-1 0 0\n-1 1 0\n0 1 0\n0 0 -2 ( dvect )\n4 ( count )\n");
}

TEST_F(SolidTest, LineTypeIsReported) {
  Convert(Drawing(Solid(3).Group(6, "DASHED")));
  EXPECT_TRUE(SawStatus("*** Solid: 6 0.000000\n"));
}

using FaceTest = ConversionTest;

int Triangles(const std::string& zsc) {
  int n = 0;
  for (std::size_t at = zsc.find("C_POLYGON"); at != std::string::npos; at = zsc.find("C_POLYGON", at + 1)) ++n;
  return n;
}

TEST_F(FaceTest, FourthCornerDecidesOneOrTwoTriangles) {
  struct Case {
    const char* what;
    DxfBuilder face;
    int triangles;
  } cases[] = {
      {"fourth repeats third",
       DxfBuilder().Entity("3DFACE").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 1, 1, 0), 1},
      {"fourth differs in z",
       DxfBuilder().Entity("3DFACE").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 1, 1, 1e-9), 2},
      {"no group 13", DxfBuilder().Entity("3DFACE").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Group(12, 1.0).Group(23, 4.0).Group(33, 4.0), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Triangles(Convert(Drawing(c.face))), c.triangles) << c.what;
}

TEST_F(FaceTest, QuadSplitsIntoTwoTrianglesWithOwnNormals) {
  const std::string zsc = WithoutNegativeZeros(Convert(Drawing(
      DxfBuilder().Entity("3DFACE").Group(8, "0").Group(6, "X").Point(10, 0, 0, 0).Point(11, 2, 0, 0).Point(12, 2, 2, 1).Point(13, 0, 2, 0))));
  const std::string end = "127 127 127 0 ( RGBA )\n\"polygon\" ( name )\n0 ( flags )\n\"CEND\"\nC_POLYGON\nDROP\n";
  EXPECT_EQ(zsc, "0 0 0\n2 0 0\n0 2 0\n0 0 1 ( dvect )\n3 ( count )\n" + end +
                     "2 0 0\n2 2 1\n0 2 0\n-0.408248 -0.408248 0.816497 ( dvect )\n3 ( count )\n" + end);
}

TEST_F(FaceTest, InvisibleEdgeFlagsAreReportedOnly) {
  Convert(Drawing(DxfBuilder().Entity("3DFACE").Group(70, 5).Group(39, 1.0)));
  EXPECT_TRUE(SawStatus("*** 3DFace: 70 5.000000\n"));
  EXPECT_TRUE(SawStatus("*** 3DFace: 39 1.000000\n"));
}

}  // namespace
}  // namespace dxf
