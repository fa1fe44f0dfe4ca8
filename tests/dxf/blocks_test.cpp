#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dxf/converters.h"
#include "tests/dxf/conversion_fixture.h"
#include "tests/support/dxf_builder.h"

namespace dxf {
namespace {

using orvo::testing::DxfBuilder;
using orvo::testing::Drawing;
using testing::ConversionTest;
using testing::Count;
using testing::WithoutNegativeZeros;

DxfBuilder LineBlock(const char* name) {
  DxfBuilder b;
  b.Block(name).Entity("LINE").Point(10, 0, 0, 0).Point(11, 1, 0, 0).EndBlock();
  return b;
}

using BlockTest = ConversionTest;

TEST_F(BlockTest, LineBlockWithTransform) {
  const std::string zsc = Convert(Drawing(LineBlock("B"), DxfBuilder().Entity("INSERT").Group(2, "B").Point(10, 10, 0, 0)));
  EXPECT_EQ(WithoutNegativeZeros(zsc),
            "0 0 0 ( p0 )\n1 0 0 ( p1 )\n2 ( count ) \n0 ( type ) \n0 ( geom. flags ) \n127 127 127 0 ( RGBA )\n"
            "\"line\" ( name )\n128 ( flags )\n\"CEND\"\nC_LINE\n"
            "DUP\n0 SWAP\n10 0 0 ( delta )\n 0 ( flags )\nM_MOVE\n0 SWAP\n10 0 0 ( center )\n 1 0 0 ( hor )\n"
            " 0 1 0 ( vert )\n 0 0 1 ( center )\n 0 ( flags )\nM_ROTATE\n");
  EXPECT_TRUE(SawStatus("HandleInsert()\n"));
  EXPECT_TRUE(SawStatus("Calling HandleBlock(B)\n"));
  EXPECT_EQ(progress_, "1 primitives converted");
}

TEST_F(BlockTest, OneTransformPerPrimitive) {
  DxfBuilder blocks;
  blocks.Block("F")
      .Entity("3DFACE").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 0, 1, 1)
      .Polyline(0, {{0, 0, 0}, {1, 1, 1}})  // open: one line
      .Entity("INSERT").Group(2, "F")       // itself: reported, not expanded again
      .Entity("CIRCLE").Group(40, 1.0)
      .EndBlock();
  const std::string zsc = Convert(Drawing(blocks, DxfBuilder().Entity("INSERT").Group(2, "F")));
  // Both triangles, then both transforms.
  EXPECT_EQ(Count(zsc, "C_POLYGON\n"), 2);
  EXPECT_EQ(Count(zsc, "C_POLYGON\nDUP\n"), 1);
  EXPECT_EQ(Count(zsc, "M_ROTATE\nDUP\n"), 1);
  EXPECT_EQ(Count(zsc, "C_ELLIPSE\nDUP\n"), 1);
  EXPECT_EQ(Count(zsc, "C_LINE\nDUP\n"), 1);
  EXPECT_EQ(Count(zsc, "M_ROTATE"), 4);
  EXPECT_EQ(Count(zsc, "DROP"), 0);
  EXPECT_TRUE(SawStatus("*** Block F inserts itself\n"));
}

TEST_F(BlockTest, InsertedTwiceWithOwnTransforms) {
  const std::string zsc = Convert(Drawing(LineBlock("B"), DxfBuilder()
                                                              .Entity("INSERT").Group(2, "B").Point(10, 1, 0, 0)
                                                              .Entity("LINE")
                                                              .Entity("INSERT").Group(2, "B").Point(10, 2, 0, 0)));
  EXPECT_NE(zsc.find("\n1 0 0 ( delta )\n"), std::string::npos);
  EXPECT_NE(zsc.find("\n2 0 0 ( delta )\n"), std::string::npos);
  EXPECT_EQ(Count(zsc, "C_LINE\n"), 3);
  EXPECT_EQ(progress_, "3 primitives converted");
}

// The second INSERT of a block replays what the first expansion wrote and
// showed; it must be what converting the block again gives.
TEST_F(BlockTest, RepeatedInsertsMatchFreshExpansions) {
  auto content = [](DxfBuilder& b) {
    b.Entity("LINE").Group(62, 5).Point(11, 1, 2, 3)
        .Entity("TEXT").Group(1, "skipped")
        .Entity("3DFACE").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 0, 1, 1)
        .Polyline(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})
        .Entity("ARC").Group(40, 2.0).Group(51, 90.0).Point(210, 0, 0, -1)
        .EndBlock();
  };
  DxfBuilder twice, distinct;
  content(twice.Block("B", 1, 1, 0));
  content(distinct.Block("B", 1, 1, 0));
  content(distinct.Block("C", 1, 1, 0));
  auto inserts = [](const char* second) {
    return DxfBuilder()
        .Entity("INSERT").Group(2, "B").Point(10, 5, 0, 0).Group(50, 30.0)
        .Entity("INSERT").Group(2, second).Point(10, 0, 7, 1).Group(41, -2.0);
  };
  const std::string replayed = Convert(Drawing(twice, inserts("B")));
  const std::vector<std::string> replayedStatus = status_;
  const std::string fresh = Convert(Drawing(distinct, inserts("C")));
  EXPECT_EQ(replayed, fresh);
  ASSERT_EQ(replayedStatus.size(), status_.size());
  for (std::size_t i = 0; i < status_.size(); ++i) {
    const std::string& s = status_[i];
    EXPECT_EQ(replayedStatus[i], s == "Calling HandleBlock(C)\n" ? "Calling HandleBlock(B)\n" : s) << i;
  }
  EXPECT_EQ(Count(replayed, "M_ROTATE"), 10);
  EXPECT_EQ(Count(replayed, "*** Line"), 0);
  int lineMessages = 0;
  for (const std::string& s : replayedStatus) lineMessages += s == "*** Line: 62 5.000000\n";
  EXPECT_EQ(lineMessages, 2);
}

TEST_F(BlockTest, BasePointAndRotation) {
  DxfBuilder blocks;
  blocks.Block("R", 1, 2, 0).Entity("LINE").Point(11, 1, 0, 0).EndBlock();
  const std::string zsc = WithoutNegativeZeros(Convert(Drawing(
      blocks,
      DxfBuilder().Entity("INSERT").Group(2, "R").Point(10, 5, 5, 0).Group(50, 90.0).Group(41, 2.0).Group(42, 3.0).Group(43, 4.0))));
  EXPECT_NE(zsc.find("\n4 3 0 ( delta )\n"), std::string::npos) << zsc;
  EXPECT_NE(zsc.find("\n5 5 0 ( center )\n -4.10207e-10 2 0 ( hor )\n -3 -6.1531e-10 0 ( vert )\n 0 0 4 ( center )\n"),
            std::string::npos)
      << zsc;
}

TEST_F(BlockTest, MirroredInsertUsesObjectCoordinates) {
  const std::string zsc = WithoutNegativeZeros(Convert(Drawing(
      LineBlock("B"), DxfBuilder().Entity("INSERT").Group(2, "B").Point(10, 3, 4, 5).Point(210, 0, 0, -1))));
  EXPECT_NE(zsc.find("\n-3 4 -5 ( delta )\n"), std::string::npos) << zsc;
  EXPECT_NE(zsc.find("\n-3 4 -5 ( center )\n -1 0 0 ( hor )\n 0 1 0 ( vert )\n 0 0 -1 ( center )\n"), std::string::npos);
}

TEST_F(BlockTest, SearchTakesOnlyTheNameOfABlockEntity) {
  // Block A inserts B before B is defined; a value line "2" and a line "B"
  // in a text come earlier too. Only B's own definition may be used.
  DxfBuilder blocks;
  blocks.Block("A").Entity("TEXT").Group(1, "2").Group(7, "B").Entity("INSERT").Group(2, "B").Entity("CIRCLE").EndBlock();
  blocks.Append(LineBlock("B"));
  const std::string zsc = Convert(Drawing(blocks, DxfBuilder().Entity("INSERT").Group(2, "B")));
  EXPECT_EQ(Count(zsc, "C_LINE\n"), 1);
  EXPECT_EQ(Count(zsc, "C_ELLIPSE"), 0);
}

TEST_F(BlockTest, LongNamesAreNotCut) {
  const std::string a(40, 'N');
  const std::string b = a.substr(0, 35);
  DxfBuilder blocks;
  blocks.Append(LineBlock(b.c_str())).Block(a).Entity("CIRCLE").EndBlock();
  const std::string zsc = Convert(Drawing(blocks, DxfBuilder().Entity("INSERT").Group(2, a)));
  EXPECT_EQ(Count(zsc, "C_ELLIPSE\n"), 1);
  EXPECT_EQ(Count(zsc, "C_LINE\n"), 0);
}

// The transform after a primitive of a nested block is the composition of
// every INSERT on the way: inner first.
TEST_F(BlockTest, NestedInsertsComposeTheirPlacements) {
  struct Case {
    const char* what;
    DxfBuilder blocks;
    const char* top;
    const char* transform;
  } cases[] = {
      {"one level", LineBlock("A"), "A",
       "10 0 0 ( delta )\n 0 ( flags )\nM_MOVE\n0 SWAP\n10 0 0 ( center )\n 1 0 0 ( hor )\n 0 1 0 ( vert )\n"
       " 0 0 1 ( center )\n"},
      {"two levels", LineBlock("A").Block("B", 1, 0, 0).Entity("INSERT").Group(2, "A").Point(10, 11, 0, 0)
                         .Group(41, -1.0).EndBlock(),
       "B",
       "20 0 0 ( delta )\n 0 ( flags )\nM_MOVE\n0 SWAP\n20 0 0 ( center )\n -1 0 0 ( hor )\n 0 1 0 ( vert )\n"
       " 0 0 1 ( center )\n"},
      {"three levels", LineBlock("A").Block("B", 1, 0, 0).Entity("INSERT").Group(2, "A").Point(10, 11, 0, 0)
                           .Group(41, -1.0).EndBlock().Block("C").Entity("INSERT").Group(2, "B").Point(10, 0, 5, 0)
                           .Group(41, 2.0).Group(42, 3.0).Group(43, 4.0).EndBlock(),
       "C",
       "30 5 0 ( delta )\n 0 ( flags )\nM_MOVE\n0 SWAP\n30 5 0 ( center )\n -2 0 0 ( hor )\n 0 3 0 ( vert )\n"
       " 0 0 4 ( center )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Twice: the second expansion replays what the first recorded.
    const std::string zsc = WithoutNegativeZeros(Convert(Drawing(
        c.blocks, DxfBuilder().Entity("INSERT").Group(2, c.top).Point(10, 10, 0, 0).Entity("INSERT").Group(2, c.top)
                      .Point(10, 10, 0, 0))));
    EXPECT_EQ(Count(zsc, "C_LINE\nDUP\n0 SWAP\n" + std::string(c.transform)), 2) << zsc;
    EXPECT_EQ(Count(zsc, "M_ROTATE"), 2);
    EXPECT_EQ(Count(zsc, "DROP"), 0);
    EXPECT_EQ(progress_, "2 primitives converted");
  }
}

TEST_F(BlockTest, BlocksThatInsertThemselvesAreExpandedOnce) {
  DxfBuilder blocks;
  blocks.Block("A").Entity("LINE").Point(11, 1, 0, 0).Entity("INSERT").Group(2, "B").EndBlock();
  blocks.Block("B").Entity("CIRCLE").Group(40, 1.0).Entity("INSERT").Group(2, "A").EndBlock();
  const std::string zsc = Convert(Drawing(blocks, DxfBuilder().Entity("INSERT").Group(2, "A")
                                                      .Entity("INSERT").Group(2, "B")));
  EXPECT_EQ(Count(zsc, "C_LINE\n"), 2);
  EXPECT_EQ(Count(zsc, "C_ELLIPSE\n"), 2);
  EXPECT_TRUE(SawStatus("*** Block A inserts itself\n"));
  EXPECT_TRUE(SawStatus("*** Block B inserts itself\n"));
  EXPECT_EQ(progress_, "2 primitives converted");
}

TEST_F(BlockTest, NestingStopsAtItsLimit) {
  DxfBuilder blocks;
  for (int i = 0; i < 70; ++i) {
    char name[16], next[16];
    std::snprintf(name, sizeof name, "B%d", i);
    std::snprintf(next, sizeof next, "B%d", i + 1);
    blocks.Block(name).Entity("LINE").Entity("INSERT").Group(2, next).EndBlock();
  }
  const std::string zsc = Convert(Drawing(blocks, DxfBuilder().Entity("INSERT").Group(2, "B0")));
  EXPECT_EQ(Count(zsc, "C_LINE\n"), 64);
  EXPECT_TRUE(SawStatus("*** Block B64 nested deeper than 64 blocks: not expanded\n"));
}

// Columns and rows along the insert's turned axes, spacing not scaled; a
// spacing of 0 puts every copy of that direction on one place, written once.
TEST_F(BlockTest, InsertArraysPlaceEveryCopy) {
  struct Case {
    const char* what;
    int columns, rows;
    double columnSpacing, rowSpacing, angle;
    std::vector<std::string> centers;
  } cases[] = {
      {"3 x 2", 3, 2, 5, 7, 0, {"1 2 0", "6 2 0", "11 2 0", "1 9 0", "6 9 0", "11 9 0"}},
      {"turned", 2, 1, 5, 7, 90, {"1 2 0", "1 7 0"}},
      {"no column spacing", 3, 2, 0, 7, 0, {"1 2 0", "1 9 0"}},
      {"counts below one", 0, -4, 5, 7, 0, {"1 2 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string zsc = WithoutNegativeZeros(Convert(Drawing(
        LineBlock("B"), DxfBuilder().Entity("INSERT").Group(2, "B").Point(10, 1, 2, 0).Group(41, 3.0)
                            .Group(50, c.angle).Group(70, c.columns).Group(71, c.rows)
                            .Group(44, c.columnSpacing).Group(45, c.rowSpacing))));
    EXPECT_EQ(Count(zsc, "M_ROTATE"), static_cast<int>(c.centers.size()));
    for (const std::string& center : c.centers) {
      EXPECT_NE(zsc.find("\n" + center + " ( center )"), std::string::npos) << center << "\n" << zsc;
    }
  }
}

// Blocks that only insert blocks write nothing, but nest into exponentially
// many expansions: they count against the limit too.
TEST_F(BlockTest, ExpansionsOfEmptyBlocksCountAgainstTheLimit) {
  DxfBuilder blocks;
  for (int i = 0; i < 40; ++i) {
    char name[16], next[16];
    std::snprintf(name, sizeof name, "E%d", i);
    std::snprintf(next, sizeof next, "E%d", i + 1);
    blocks.Block(name).Entity("INSERT").Group(2, next).Entity("INSERT").Group(2, next).EndBlock();
  }
  SetInsertPrimitiveLimit(1000);
  Convert(Drawing(blocks, DxfBuilder().Entity("INSERT").Group(2, "E0")));
  SetInsertPrimitiveLimit(10'000'000);
  EXPECT_TRUE(SawStatus("*** INSERT stopped after 1000 blocks and primitives\n"));
}

TEST_F(BlockTest, ExpansionStopsAtThePrimitiveLimit) {
  SetInsertPrimitiveLimit(10);
  const std::string zsc = Convert(Drawing(
      LineBlock("B"), DxfBuilder().Entity("INSERT").Group(2, "B").Group(70, 5).Group(71, 5).Group(44, 1.0).Group(45, 1.0)
                          .Entity("INSERT").Group(2, "B")));
  SetInsertPrimitiveLimit(10'000'000);
  // Each copy is one block and one primitive; the limit is per top-level INSERT.
  EXPECT_EQ(Count(zsc, "C_LINE\n"), 6);
  EXPECT_TRUE(SawStatus("*** INSERT stopped after 10 blocks and primitives\n"));
}

TEST_F(BlockTest, MissingBlocksAndNames) {
  EXPECT_EQ(Convert(Drawing(DxfBuilder().Entity("INSERT").Group(2, "B"))), "");
  EXPECT_TRUE(SawStatus("*** BLOCKS not found\n"));
  EXPECT_EQ(Convert(Drawing(LineBlock("B"), DxfBuilder().Entity("INSERT").Group(2, "C").Entity("INSERT").Group(2, "C"))), "");
  EXPECT_EQ(status_.size(), 6u);
  EXPECT_TRUE(SawStatus("*** Block C not found\n"));
  EXPECT_EQ(Convert(Drawing(LineBlock("B"), DxfBuilder().Entity("INSERT").Group(8, "0"))), "");
  EXPECT_TRUE(SawStatus("*** Insert: 8 0.000000\n"));
  EXPECT_TRUE(SawStatus("*** Block  not found\n"));
  EXPECT_EQ(progress_, "1 primitives converted");
}

TEST_F(BlockTest, BlockHeaderGroupsAreReported) {
  DxfBuilder blocks;
  blocks.Block("B").Group(3, "B").Entity("LINE").EndBlock();
  Convert(Drawing(blocks, DxfBuilder().Entity("INSERT").Group(2, "B")));
  EXPECT_TRUE(SawStatus("*** Block: 70, 0.000000\n"));
  EXPECT_TRUE(SawStatus("*** Block: 3, 0.000000\n"));
}

TEST_F(BlockTest, BlockEndingWithTheInput) {
  std::string dxf = DxfBuilder().Section("ENTITIES").Entity("INSERT").Group(2, "B").Entity("LINE").EndSection().Text() +
                    DxfBuilder().Section("BLOCKS").Block("B").Entity("CIRCLE").Group(40, 1.0).Entity("LINE").Text();
  dxf.pop_back();
  const std::string zsc = Convert(dxf);
  EXPECT_EQ(Count(zsc, "C_ELLIPSE\n"), 1);
  EXPECT_EQ(Count(zsc, "C_LINE\n"), 1);  // the stream went back after the INSERT
}

TEST(InsertAxes, DefaultExtrusionTurnsWorldAxes) {
  const double t = 0.3;
  const InsertAxes a = MakeInsertAxes({0, 0, 1}, {1, 2, 3}, t, {2, 3, 4});
  EXPECT_DOUBLE_EQ(a.center.x, 1);
  EXPECT_DOUBLE_EQ(a.center.z, 3);
  EXPECT_DOUBLE_EQ(a.hor.x, 2 * std::cos(t));
  EXPECT_DOUBLE_EQ(a.hor.y, 2 * std::sin(t));
  EXPECT_DOUBLE_EQ(a.vert.x, -3 * std::sin(t));
  EXPECT_DOUBLE_EQ(a.vert.y, 3 * std::cos(t));
  EXPECT_DOUBLE_EQ(a.third.z, 4);
  EXPECT_EQ(a.hor.z, 0);
  EXPECT_EQ(a.third.x, 0);
}

}  // namespace
}  // namespace dxf
