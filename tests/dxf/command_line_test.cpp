// The tessary program, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/dxf/conversion_fixture.h"
#include "tests/dxf/temp_dir.h"
#include "tests/support/dxf_builder.h"

namespace {

using dxf::testing::TempDir;
using orvo::testing::DxfBuilder;
using orvo::testing::Drawing;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& s) {
  std::string q(1, '\'');
  for (char c : s) {
    if (c == '\'') {
      q.append("'\\''");
    } else {
      q.push_back(c);
    }
  }
  q.push_back('\'');
  return q;
}

class CommandLineTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& args) {
    std::string command = Quote(TESSARY_PATH);
    for (const std::string& a : args) command.append(" ").append(Quote(a));
    command.append(" >").append(Quote(dir_.File("stdout")));
    command.append(" 2>").append(Quote(dir_.File("stderr"))).append(" </dev/null");
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TempDir::Read(dir_.File("stdout")),
            TempDir::Read(dir_.File("stderr"))};
  }
  std::string Source() {
    return dir_.Write("in.dxf", Drawing(DxfBuilder().Entity("LINE").Group(62, 1).Entity("CIRCLE").Group(40, 2.0)));
  }
  TempDir dir_;
};

TEST_F(CommandLineTest, ConvertsAndPrintsBothStatusLines) {
  const Outcome o = Run({Source(), dir_.File("out.zsc"), "0.5"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "*** Line: 62 1.000000\n2 primitives converted\n");
  EXPECT_EQ(o.err, "");  // no terminal: no progress
  EXPECT_NE(dxf::testing::WithoutNegativeZeros(TempDir::Read(dir_.File("out.zsc"))).find("1 0 0 ( a )"), std::string::npos);
}

TEST_F(CommandLineTest, VerbosePrintsEveryMessage) {
  const Outcome o = Run({"--verbose", "--batch", Source(), dir_.File("out.zsc"), "1"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "*** Line: 62 1.000000\n2 primitives converted\n");
  const Outcome quiet = Run({"--headless", Source(), dir_.File("out.zsc"), "1"});
  EXPECT_EQ(quiet.status, 0);
}

TEST_F(CommandLineTest, FailedConversionExitsNonZero) {
  const std::string missing = dir_.File("missing.dxf");
  const Outcome o = Run({missing, dir_.File("out.zsc"), "1"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "can not open '" + missing + "'\n");
  const Outcome none = Run({dir_.Write("empty.dxf", "0\nEOF\n"), dir_.File("out.zsc"), "1"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "No ENTITIES section found\n");
}

TEST_F(CommandLineTest, HelpVersionAndUsage) {
  const Outcome help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: tessary", 0), 0u);
  const Outcome version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tessary ") + TESSARY_VERSION + "\n");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"a.dxf"}, {"a.dxf", "b.zsc"}, {"a", "b", "c", "d"}, {"--frob", "a", "b", "1"}}) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("usage: tessary"), std::string::npos);
    EXPECT_EQ(o.out, "");
  }
  EXPECT_EQ(Run({"--display=nonsense", "a", "b", "1"}).status, 2);
}

TEST_F(CommandLineTest, NegativeScaleAndDashedNames) {
  const std::string source = Source();
  EXPECT_EQ(Run({source, dir_.File("out.zsc"), "-2"}).status, 0);
  EXPECT_NE(dxf::testing::WithoutNegativeZeros(TempDir::Read(dir_.File("out.zsc"))).find("-4 0 0 ( a )"), std::string::npos);
  EXPECT_EQ(Run({"--", source, dir_.File("-out.zsc"), "1"}).status, 0);
}


#if !defined(__SANITIZE_ADDRESS__)
// Within an address space of 100 MB a 64 MB file without a line feed, and
// an endless stream on standard input, stop at the line limit with its
// message: memory never runs out, and nothing aborts.
TEST_F(CommandLineTest, LinesWithoutEndStopUnderAMemoryLimit) {
  const std::string big = dir_.Write("one-line.dxf", std::string(64 << 20, 'x'));
  const std::string out = dir_.File("out.zsc");
  const std::string limit = "prlimit --as=104857600 " + Quote(TESSARY_PATH) + " --batch ";
  const std::string streams = " >" + Quote(dir_.File("stdout")) + " 2>" + Quote(dir_.File("stderr"));
  for (const std::string& command : {limit + Quote(big) + " " + Quote(out) + " 1" + streams + " </dev/null",
                                     limit + "/dev/stdin " + Quote(out) + " 1" + streams + " </dev/zero"}) {
    SCOPED_TRACE(command);
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string said = TempDir::Read(dir_.File("stdout")) + TempDir::Read(dir_.File("stderr"));
    EXPECT_NE(said.find("line 1 is longer than 1 MB: not a drawing"), std::string::npos) << said;
  }
}
#endif

}  // namespace
