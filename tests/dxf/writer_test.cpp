#include <gtest/gtest.h>

#include <string>

#include "dxf/conversion.h"
#include "dxf/zsc_writer.h"
#include "tests/dxf/conversion_fixture.h"

namespace dxf {
namespace {

class WriterTest : public ::testing::Test {
 protected:
  WriterTest() { OutputFile.OpenMemory(&text_); }
  ~WriterTest() override { BlockMode = 0; }
  std::string Text() {
    OutputFile.Close();
    return text_;
  }
  std::string text_;
};

constexpr const char* kClosing = "127 127 127 0 ( RGBA )\n";

TEST_F(WriterTest, PolygonNormalFromFirstThreePoints) {
  const Vec3 triangle[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  WritePolygon(3, triangle);
  EXPECT_EQ(Text(), std::string("0 0 0\n1 0 0\n0 1 0\n0 0 1 ( dvect )\n3 ( count )\n") + kClosing +
                        "\"polygon\" ( name )\n0 ( flags )\n\"CEND\"\nC_POLYGON\nDROP\n");
}

TEST_F(WriterTest, CollinearPolygonHasZeroNormal) {
  const Vec3 line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  WritePolygon(3, line);
  EXPECT_NE(testing::WithoutNegativeZeros(Text()).find("\n0 0 0 ( dvect )\n"), std::string::npos);
}

TEST_F(WriterTest, NumbersHaveSixSignificantDigits) {
  WriteLine({0.1 + 0.2, 123.4567, 25000000}, {1e-5, 0.0001, 100});
  EXPECT_EQ(Text().substr(0, 46), "0.3 123.457 2.5e+07 ( p0 )\n1e-05 0.0001 100 ( ");
}

TEST_F(WriterTest, LineText) {
  WriteLine({1, 2, 3}, {4, 5, 6});
  EXPECT_EQ(Text(), std::string("1 2 3 ( p0 )\n4 5 6 ( p1 )\n2 ( count ) \n0 ( type ) \n0 ( geom. flags ) \n") +
                        kClosing + "\"line\" ( name )\n128 ( flags )\n\"CEND\"\nC_LINE\nDROP\n");
}

TEST_F(WriterTest, PolyhedronsKeepDvectAndEndWithEmptyLine) {
  const Vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  WriteQuadPolyhedron(corners, {0, 0, 3});
  WritePolyhedron(3, corners, {0, 0, -1});
  const std::string tail = std::string(kClosing) + "\"polyhedron\" ( name )\n0 ( flags )\n\"CEND\"\nC_POLYHEDRON\n\nDROP\n";
  EXPECT_EQ(Text(), "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0 0 3 ( dvect )\n4 ( count )\n" + tail +
                        "0 0 0\n1 0 0\n0 1 0\n0 0 -1 ( dvect )\n3 ( count )\n" + tail);
}

TEST_F(WriterTest, MeshRowsTypeAndFlags) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
  WriteMesh(points, 2, 2, 6, 1 | 32);
  EXPECT_EQ(Text(), std::string("( line 1 )\n0 0 0\n1 0 0\n( line 2 )\n0 1 0\n1 1 1\n"
                                "2 ( width )\n2 ( height )\n3 ( type )\n3 ( flags )\n") +
                        kClosing + "\"spline\" ( name )\n0 ( flags )\n\"CEND\"\nC_MESH\nDROP\n");
}

TEST_F(WriterTest, MeshTypeIsCubicOnlyForSmoothType6) {
  for (int type : {0, 5, 8, 7}) {
    text_.clear();
    OutputFile.OpenMemory(&text_);
    WriteMesh(nullptr, 0, 0, type, 16);
    EXPECT_EQ(Text().substr(0, 45), "0 ( width )\n0 ( height )\n0 ( type )\n0 ( flags");
  }
}

TEST_F(WriterTest, TriangleSetSplitsQuadsAndDropsIndexSigns) {
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {}, {}};
  const VertexFlags flags[] = {
      {192, {0, 0, 0, 0}}, {192, {0, 0, 0, 0}}, {192, {0, 0, 0, 0}},
      {64, {0, 0, 0, 0}},  {128, {1, -2, 3, -4}}, {128, {-1, 2, 3, 0}},
  };
  WriteTriangleSet(6, points, flags, 6);
  EXPECT_EQ(Text(), std::string("0 0 0\n1 0 0\n1 1 0\n0 1 0\n4  ( point count )\n0 1 3\n1 2 3\n0 1 2\n"
                                "3  ( face count )\n3 ( type )\n") +
                        kClosing + "\"triset\" ( name )\n0 ( flags )\n\"CEND\"\nC_TRISET\nDROP\n");
}

TEST_F(WriterTest, TriangleSetWithoutFacesHasNoPointCountLine) {
  const Vec3 points[] = {{1, 2, 3}};
  const VertexFlags flags[] = {{0, {0, 0, 0, 0}}};
  WriteTriangleSet(1, points, flags, 0);
  EXPECT_EQ(Text().substr(0, 38), "1 2 3\n0  ( face count )\n0 ( type )\n127");
}

TEST_F(WriterTest, EllipseAndArc) {
  const EllipseRecord r = {{1, 2, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}};
  WriteEllipse(r);
  WriteEllipseArc(r, 0, 1.570796327);
  const std::string lines = "1 2 0 ( center )\n0.5 0 0 ( a )\n0 0.5 0 ( b )\n0 0 1 ( dvect )\n";
  EXPECT_EQ(Text(), lines + kClosing + "\"ellipse\" ( name )\n0 ( flags )\n\"CEND\"\nC_ELLIPSE\nDROP\n" + lines +
                        "0 1.5708 ( start, end )\n" + kClosing +
                        "\"ellipse\" ( name )\n4096 ( flags )\n\"CEND\"\nC_ELLIPSE\nDROP\n");
}

TEST_F(WriterTest, CylinderWritesPlanesAsPointMN) {
  const CylinderRecord r = {{1, 2, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}, {1, 2, 0},
                            {1, 0, 0}, {0, 1, 0},   {1, 2, 1},   {1, 0, 0}, {0, 1, 0}};
  WriteCylinderSector(r, 0.5, 1);
  EXPECT_EQ(Text(), std::string("( surface )\n1 2 0 ( center )\n0.5 0 0 ( a )\n0 0.5 0 ( b )\n0 0 1 ( axis )\n"
                                "( first bounding plane )\n1 2 0 ( p1 )\n0 1 0 ( m1 )\n1 0 0 ( n1 )\n"
                                "( second bounding plane )\n1 2 1 ( p2 )\n0 1 0 ( m2 )\n1 0 0 ( n2 )\n"
                                "0.5 1 ( start, end )\n") +
                        kClosing + "\"cylinder\" ( name )\n4096 ( flags )\n\"CEND\"\nC_CYLINDER\nDROP\n");
}

TEST_F(WriterTest, BlockModeLeavesOutDropAndCounts) {
  BlockMode = 1;
  BlockPrimitiveCount = 0;
  WriteLine({0, 0, 0}, {1, 1, 1});
  WriteLine({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(BlockPrimitiveCount, 2);
  const std::string text = Text();
  EXPECT_EQ(text.find("DROP"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), "C_LINE\n");
}

TEST_F(WriterTest, TransformText) {
  WriteTransform({10, 0, 0}, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  EXPECT_EQ(Text(),
            "DUP\n0 SWAP\n10 0 0 ( delta )\n 0 ( flags )\nM_MOVE\n0 SWAP\n10 0 0 ( center )\n 1 0 0 ( hor )\n"
            " 0 1 0 ( vert )\n 0 0 1 ( center )\n 0 ( flags )\nM_ROTATE\n");
}

}  // namespace
}  // namespace dxf
