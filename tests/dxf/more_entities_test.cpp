// ELLIPSE, the dimensions' blocks, and drawings that are not LF text: lone
// CR line ends and binary DXF.
#include <cstdint>
#include <cstring>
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
