#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "dxf/conversion.h"
#include "dxf/number_text.h"
#include "tests/dxf/conversion_fixture.h"
#include "tests/support/dxf_builder.h"

namespace dxf {
namespace {

using orvo::testing::DxfBuilder;
using orvo::testing::Drawing;
using testing::ConversionTest;

TEST(TrimLine, RemovesLeadingSpaceAndTrailingNonAlphanumerics) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"  2", "2"},
      {"ENTITIES\r", "ENTITIES"},
      {"\t\v\f ENTITIES  ", "ENTITIES"},
      {"BLOCK-", "BLOCK"},
      {"A-B", "A-B"},
      {"*U1", "*U1"},
      {"!!;", ""},
      {"", ""},
      {"x y;", "x y"},
      {"\xE9" "A\xE9", "\xE9" "A"},  // only ASCII letters count
  };
  for (const Case& c : cases) EXPECT_EQ(TrimLine(c.in), c.out) << c.in;
}

TEST(NumberText, IntegerParse) {
  struct Case {
    std::string_view in;
    int out;
  } cases[] = {
      {"  0", 0},    {" 10.9", 10}, {"-5x", -5},       {"+7", 7},           {"x", 0},
      {"", 0},       {"- 5", 0},    {"\t42\n", 42},    {"99999999999", std::numeric_limits<int>::max()},
      {"-99999999999", std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.in), c.out) << c.in;
}

TEST(NumberText, FloatParseTakesLongestDecimalPrefix) {
  struct Case {
    std::string_view in;
    double out;
  } cases[] = {
      {"1.5e3", 1500},  {" .5", 0.5}, {"-.5", -0.5}, {"1e", 1},     {"1.e2", 100}, {"2.5mm", 2.5},
      {"+3", 3},        {"inf", 0},   {"nan", 0},    {"0x10", 0},   {"+-1", 0},    {".", 0},
      {"", 0},          {"1e-999", 0}, {"  -0012.50 ", -12.5}, {"7,5", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFloat(c.in), c.out) << c.in;
  EXPECT_EQ(ParseFloat("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::signbit(ParseFloat("-0")));
}

TEST(NumberText, FormatMatchesPrintfG) {
  const double values[] = {0.1 + 0.2, 123.4567, 25000000, 0.05, 100, 1e-5, 0.0001, 999999.5, -0.0,
                           1.5707963270000001, 5e-324, 1e300, -123456789.0, 3.0};
  for (double v : values) {
    char expected[64], got[kNumberTextSize + 1];
    std::snprintf(expected, sizeof expected, "%g", v);
    *FormatG(got, v) = 0;
    EXPECT_STREQ(got, expected);
  }
  char text[kNumberTextSize + 1];
  *FormatInt(text, -2147483647 - 1) = 0;
  EXPECT_STREQ(text, "-2147483648");
}

TEST(NumberText, ParseMatchesStrtodOverEveryDigitRun) {
  // Runs of every length on both sides of the point, with and without text
  // behind them, so that both the eight-at-a-time and the byte path are taken.
  std::uint64_t state = 777;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
  };
  const char* tails[] = {"", " ", "x", "e2", "\r", "12345678"};
  for (int i = 0; i < 100000; ++i) {
    std::string text = i % 4 == 0 ? "-" : "";
    const int whole = static_cast<int>(next() % 12), fraction = static_cast<int>(next() % 12);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + next() % 10);
    if (i % 7 != 0) text += '.';
    for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + next() % 10);
    text += tails[i % 6];
    if (whole + fraction == 0) continue;
    const double expected = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(ParseFloat(text), expected) << text;
  }
}

TEST(NumberText, FormatMatchesPrintfGOverEveryLength) {
  // Every digit count before and after the point, trailing zeros, signs and
  // values near rounding ties.
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 11;
  };
  for (int i = 0; i < 200000; ++i) {
    const int exponent = static_cast<int>(next() % 14) - 6;
    double v = static_cast<double>(next() % 10000000) / 1e6 * std::pow(10.0, exponent);
    if (i % 3 == 0) v = std::round(v * 1000) / 1000;
    if (i % 5 == 0) v = (std::floor(v * 1e4) + 0.5) / 1e4;
    if (i % 2 == 0) v = -v;
    char expected[64], got[kNumberTextSize + 1];
    std::snprintf(expected, sizeof expected, "%g", v);
    *FormatG(got, v) = 0;
    ASSERT_STREQ(got, expected) << i;
  }
}

class ReadLineTest : public ::testing::Test {
 protected:
  void Open(const std::string& text) {
    text_ = text;
    SourceFile.OpenMemory(text_);
  }
  ~ReadLineTest() override { SourceFile.Close(); }
  std::string Next() {
    if (ReadLine() < 0) return "<end>";
    return std::string(LineBuffer);
  }
  std::string text_;
};

TEST_F(ReadLineTest, LinesAreReadWholeUpToTheLongestADrawingNeeds) {
  for (std::size_t length : {std::size_t{300 * 1024 + 17}, kLongestLine - 1, kLongestLine}) {
    SCOPED_TRACE(length);
    const std::string longLine(length, 'x');
    Open("  1\n" + longLine + "\n 10\n1.5\n");
    EXPECT_EQ(Next(), "  1");
    EXPECT_EQ(Next(), longLine);
    EXPECT_EQ(Next(), " 10");
    EXPECT_EQ(Next(), "1.5");
    EXPECT_EQ(Next(), "<end>");
    EXPECT_EQ(Next(), "<end>");
    EXPECT_EQ(SourceFile.failure(), SourceStream::Failure::None);
  }
}

// A line longer than any drawing needs ends the input there, for good, and
// says which line it was; memory stays near the limit, not the line.
TEST_F(ReadLineTest, LongerLineStopsReadingAndNamesItsNumber) {
  const std::string two(2 * 1024 * 1024, 'x');
  const std::string justOver(kLongestLine + 1, 'y');
  struct Case {
    const char* what;
    std::string text;
    int linesBefore;
  };
  const Case cases[] = {
      {"two_megabytes", "  0\nSECTION\n" + two + "\n 10\n", 2},
      {"no_line_feed_at_all", two, 0},
      {"unterminated_at_the_end", "  0\nEOF\n" + two, 2},
      {"one_byte_over", "  0\n" + justOver + "\n  0\n", 1},
      {"carriage_return_counts", "  0\n" + std::string(kLongestLine, 'z') + "\r\n  0\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.text);
    for (int i = 0; i < c.linesBefore; ++i) EXPECT_NE(Next(), "<end>");
    EXPECT_EQ(Next(), "<end>");
    EXPECT_EQ(SourceFile.failure(), SourceStream::Failure::LineTooLong);
    EXPECT_EQ(SourceFile.FailureText(),
              "line " + std::to_string(c.linesBefore + 1) + " is longer than 1 MB: not a drawing");
    SourceFile.Seek(0);
    EXPECT_EQ(Next(), "<end>");
  }
}

TEST_F(ReadLineTest, CarriageReturnBeforeLineFeedIsDropped) {
  Open("  0\r\nLINE\r\nlone\rcr\n");
  EXPECT_EQ(Next(), "  0");
  EXPECT_EQ(Next(), "LINE");
  EXPECT_EQ(Next(), "lone\rcr");
}

TEST_F(ReadLineTest, LastLineWithoutTerminatorIsEndOfInput) {
  Open("0\nEOF");
  EXPECT_EQ(Next(), "0");
  EXPECT_EQ(Next(), "<end>");
  Open("");
  EXPECT_EQ(Next(), "<end>");
}

TEST_F(ReadLineTest, SeekReturnsToARememberedLineAcrossWindows) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += std::to_string(i) + "\n";
  Open(text);
  for (int i = 0; i < 10; ++i) Next();
  const std::int64_t early = SourceFile.Tell();
  for (int i = 10; i < 150000; ++i) ASSERT_EQ(Next(), std::to_string(i));
  const std::int64_t late = SourceFile.Tell();
  SourceFile.Seek(early);
  EXPECT_EQ(Next(), "10");
  SourceFile.Seek(late);
  EXPECT_EQ(Next(), "150000");
  SourceFile.Seek(0);
  EXPECT_EQ(Next(), "0");
  SourceFile.Seek(late);
  for (int i = 150000; i < 200000; ++i) ASSERT_EQ(Next(), std::to_string(i));
  EXPECT_EQ(Next(), "<end>");
}

TEST_F(ReadLineTest, FindLineNeedsThePreviousLine) {
  Open("ENTITIES\n  2\nHEADER\n  2\r\nENTITIES\nafter\n");
  EXPECT_EQ(FindLine(0, "ENTITIES", "2"), 0);
  EXPECT_EQ(Next(), "after");
  EXPECT_EQ(FindLine(0, "ENTITIES", "2"), -1);
  EXPECT_EQ(FindLine(1, "ENTITIES", nullptr), 0);
  EXPECT_EQ(Next(), "  2");
  EXPECT_EQ(FindLine(1, "ENTITIES", ""), 0);  // the remembered line starts empty
  EXPECT_EQ(Next(), "  2");
}

TEST_F(ReadLineTest, GetValuesAtEndOfInput) {
  std::FILE* notes = std::tmpfile();
  ASSERT_NE(notes, nullptr);
  SetDiagnosticStream(notes);
  Open("12\n");
  EXPECT_EQ(GetInt(), 12);
  EXPECT_EQ(GetInt(), -1);
  EXPECT_EQ(GetFloat(), -1.0);
  ScaleFactor = 2;
  EXPECT_EQ(GetScaled(), -2.0);
  SetDiagnosticStream(nullptr);
  std::rewind(notes);
  char text[128] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text - 1, notes), 64u);
  EXPECT_STREQ(text, "GetFloat: no more lines to scan\nGetFloat: no more lines to scan\n");
  std::fclose(notes);
  SetDiagnosticStream(stderr);
}

using EntityLoopTest = ConversionTest;

TEST_F(EntityLoopTest, EmptyEntitiesSection) {
  EXPECT_EQ(Convert(Drawing(DxfBuilder())), "");
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(progress_, "0 primitives converted");
}

TEST_F(EntityLoopTest, MissingEntitiesSection) {
  const std::string dxf = DxfBuilder().Section("HEADER").EndSection().Eof().Text();
  EXPECT_EQ(Convert(dxf), "");
  EXPECT_EQ(result_, -1);
  EXPECT_EQ(LastStatus(), "No ENTITIES section found");
  EXPECT_EQ(progress_, "");
}

TEST_F(EntityLoopTest, SectionNameFoundAfterIndentedGroupCode) {
  const std::string dxf = "  0\r\nSECTION\r\n  2  \r\nENTITIES\r\n  0\r\nLINE\r\n 11\r\n1\r\n  0\r\nENDSEC\r\n";
  EXPECT_NE(Convert(dxf), "");
  EXPECT_EQ(progress_, "1 primitives converted");
}

TEST_F(EntityLoopTest, UnknownEntityIsReportedSkippedAndCounted) {
  const std::string zsc = Convert(Drawing(DxfBuilder()
                                              .Entity("TEXT")
                                              .Group(1, "0")
                                              .Group(10, 5.0)
                                              .Entity("LINE")
                                              .Point(10, 1, 2, 3)
                                              .Point(11, 4, 5, 6)));
  EXPECT_TRUE(SawStatus("*** UNKNOWN ENTITY: TEXT\n"));
  EXPECT_EQ(progress_, "2 primitives converted");
  EXPECT_EQ(zsc.substr(0, 30), "1 2 3 ( p0 )\n4 5 6 ( p1 )\n2 ( ");
}

TEST_F(EntityLoopTest, KeywordsAreWholeNamesWithoutTrailingSpace) {
  struct Case {
    const char* name;
    bool converted;
  } cases[] = {
      {"LINE  ", true},    // trailing spaces
      {"LINE\t", true},    // trailing tab
      {"LINEAR", false},   // only begins with LINE
      {" LINE", false},    // leading space
      {"line", false},     // case-sensitive
      {"LINE_X", false},
  };
  for (const Case& c : cases) {
    const std::string zsc = Convert(Drawing(DxfBuilder().Entity(c.name).Point(11, 1, 1, 1)));
    EXPECT_EQ(zsc.find("C_LINE") != std::string::npos, c.converted) << c.name;
    EXPECT_EQ(SawStatus(std::string("*** UNKNOWN ENTITY: ") + c.name + "\n"), !c.converted) << c.name;
    EXPECT_EQ(progress_, "1 primitives converted");
  }
}

// A name that begins with a known keyword is another entity: ARC_DIMENSION
// once reached the ARC converter and wrote an arc from 0 to 0.
TEST_F(EntityLoopTest, LongerNamesDoNotReachTheShorterKeywordsConverter) {
  for (const char* name : {"ARC_DIMENSION", "CIRCLES", "SOLIDHATCH", "3DFACE2", "POLYLINE3", "INSERTX"}) {
    const std::string zsc = Convert(Drawing(DxfBuilder().Entity(name).Point(10, 1, 2, 3).Group(40, 2.0).Group(66, 1)));
    EXPECT_EQ(zsc, "") << name;
    EXPECT_EQ(progress_, "1 primitives converted") << name;
  }
}

TEST_F(EntityLoopTest, InputEndingInsideAnEntityWritesNothingForIt) {
  std::string dxf = Drawing(DxfBuilder().Entity("LINE").Point(11, 1, 1, 1));
  dxf = dxf.substr(0, dxf.find("ENDSEC"));  // cut after the group code 0 that ends the line
  EXPECT_NE(Convert(dxf).find("C_LINE"), std::string::npos);
  EXPECT_EQ(progress_, "1 primitives converted");

  const std::string cut = DxfBuilder().Section("ENTITIES").Entity("LINE").Point(10, 1, 1, 1).Text();
  EXPECT_EQ(Convert(cut + " 11\n5"), "");  // no terminator on the last line
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(progress_, "1 primitives converted");
  EXPECT_EQ(Convert(cut.substr(0, cut.size() - 1)), "");  // ends inside a value
}

TEST_F(EntityLoopTest, LongValueLineKeepsGroupPairing) {
  const std::string text(500, 'T');
  const std::string zsc =
      Convert(Drawing(DxfBuilder().Entity("LINE").Group(999, text).Point(10, 1, 2, 3).Point(11, 4, 5, 6)));
  EXPECT_EQ(zsc.substr(0, 26), "1 2 3 ( p0 )\n4 5 6 ( p1 )\n");
  EXPECT_EQ(LastStatus(), "*** Line: 999 0.000000\n");
}

TEST_F(EntityLoopTest, CancelStopsBeforeTheNextEntityAndKeepsOutput) {
  DxfBuilder body;
  for (int i = 0; i < 5; ++i) body.Entity("LINE").Point(10, i, 0, 0);
  onPump_ = [this] {
    if (pumps_ == 3) CancelFlag = 1;
  };
  const std::string zsc = Convert(Drawing(body));
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(progress_, "CANCELLED");
  EXPECT_EQ(PrimitiveCount, 2);
  std::size_t lines = 0;
  for (std::size_t at = zsc.find("C_LINE"); at != std::string::npos; at = zsc.find("C_LINE", at + 1)) ++lines;
  EXPECT_EQ(lines, 2u);
}

TEST_F(EntityLoopTest, StatusTextsAreCutAt99Characters) {
  const std::string name(300, 'Q');
  Convert(Drawing(DxfBuilder().Entity(name)));
  const std::string expected = ("*** UNKNOWN ENTITY: " + name).substr(0, 99);
  EXPECT_TRUE(SawStatus(expected));
}

TEST_F(EntityLoopTest, ScaleTextIsParsedLikeAValueLine) {
  const std::string dxf = Drawing(DxfBuilder().Entity("LINE").Point(10, 2, 4, 8).Point(11, 1, 1, 1));
  struct Case {
    const char* scale;
    const char* p0;
  } cases[] = {
      {"2.5mm", "5 10 20 ( p0 )"}, {"", "0 0 0 ( p0 )"}, {"abc", "0 0 0 ( p0 )"}, {"0.05", "0.1 0.2 0.4 ( p0 )"}};
  for (const Case& c : cases) {
    const std::string zsc = Convert(dxf, c.scale);
    EXPECT_EQ(zsc.substr(0, zsc.find('\n')), c.p0) << c.scale;
  }
}

TEST_F(EntityLoopTest, PumpsOncePerEntity) {
  Convert(Drawing(DxfBuilder().Entity("LINE").Entity("TEXT").Entity("CIRCLE")));
  EXPECT_EQ(pumps_, 4);  // three entities and ENDSEC
}

}  // namespace
}  // namespace dxf
