#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/dxf/conversion_fixture.h"
#include "tests/dxf/temp_dir.h"
#include "tests/support/dxf_builder.h"

namespace dxf {
namespace {

using orvo::testing::DxfBuilder;
using orvo::testing::Drawing;
using testing::ConversionTest;
using testing::TempDir;

const std::string kLines = Drawing(DxfBuilder().Entity("LINE").Point(10, 1, 2, 3).Entity("LINE").Point(11, 4, 5, 6));

class ConvertFileTest : public ConversionTest {
 protected:
  int Run(const std::string& source, const std::string& output, const char* scale = "1") {
    status_.clear();
    progress_.clear();
    return ConvertFile(source.c_str(), output.c_str(), scale);
  }
  TempDir dir_;
};

TEST_F(ConvertFileTest, ConvertsFileToFile) {
  const std::string out = dir_.File("out.zsc");
  ASSERT_EQ(Run(dir_.Write("in.dxf", kLines), out), 0);
  EXPECT_EQ(TempDir::Read(out), Convert(kLines));
  EXPECT_EQ(progress_, "2 primitives converted");
}

TEST_F(ConvertFileTest, LineEndsOfEitherKindGiveTheSameOutput) {
  const std::string lf = dir_.File("lf.zsc"), crlf = dir_.File("crlf.zsc");
  const std::string dxf = Drawing(DxfBuilder().Polyline(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).Entity("TEXT").Group(1, "x"));
  ASSERT_EQ(Run(dir_.Write("lf.dxf", dxf), lf), 0);
  ASSERT_EQ(Run(dir_.Write("crlf.dxf", DxfBuilder().Line(dxf).Text(true)), crlf), 0);
  EXPECT_FALSE(TempDir::Read(lf).empty());
  EXPECT_EQ(TempDir::Read(lf), TempDir::Read(crlf));
  EXPECT_EQ(LastStatus(), "*** UNKNOWN ENTITY: TEXT\n");  // no carriage return
}

TEST_F(ConvertFileTest, MissingSourceWritesNothing) {
  const std::string out = dir_.File("out.zsc");
  const std::string missing = dir_.File("missing.dxf");
  EXPECT_EQ(Run(missing, out), -1);
  EXPECT_EQ(LastStatus(), "can not open '" + missing + "'\n");
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(Run(dir_.File(""), out), -1);  // a directory
}

TEST_F(ConvertFileTest, OutputThatCannotBeOpened) {
  const std::string out = dir_.File("no/such/dir.zsc");
  EXPECT_EQ(Run(dir_.Write("in.dxf", kLines), out), -1);
  EXPECT_EQ(LastStatus(), "can not open '" + out + "'\n");
}

TEST_F(ConvertFileTest, SameFileIsRefusedBeforeTheOutputIsOpened) {
  const std::string in = dir_.Write("in.dxf", kLines);
  std::filesystem::create_symlink(in, dir_.File("link.dxf"));
  for (const std::string& out : {in, dir_.File("./in.dxf"), dir_.File("link.dxf")}) {
    EXPECT_EQ(Run(in, out), -1);
    EXPECT_EQ(LastStatus(), "'" + out + "' is the source: choose another output\n");
    EXPECT_EQ(TempDir::Read(in), kLines);
  }
}

// A drawing that gives nothing keeps the script the person had; a new output
// is made empty.
TEST_F(ConvertFileTest, NoEntitiesKeepsAnExistingOutput) {
  const std::string in = dir_.Write("in.dxf", DxfBuilder().Section("HEADER").EndSection().Eof().Text());
  const std::string old = dir_.Write("old.zsc", "old text");
  EXPECT_EQ(Run(in, old), -1);
  EXPECT_EQ(LastStatus(), "No ENTITIES section found");
  EXPECT_EQ(TempDir::Read(old), "old text");
  const std::string fresh = dir_.File("new.zsc");
  EXPECT_EQ(Run(in, fresh), -1);
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_EQ(TempDir::Read(fresh), "");
  EXPECT_EQ(LastFailure().path, in);
  EXPECT_EQ(LastFailure().reason, "No ENTITIES section found");
}

TEST_F(ConvertFileTest, ReplacedOutputKeepsModeAndLinks) {
  const std::string target = dir_.Write("target.zsc", "old");
  ::chmod(target.c_str(), 0640);
  std::filesystem::create_symlink(target, dir_.File("link.zsc"));
  ASSERT_EQ(Run(dir_.Write("in.dxf", kLines), dir_.File("link.zsc")), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("link.zsc")));
  EXPECT_EQ(TempDir::Read(target), Convert(kLines));
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("")))
    EXPECT_EQ(entry.path().string().find(".zsc."), std::string::npos) << "left behind: " << entry.path();
}

TEST_F(ConvertFileTest, FailedWriteIsReported) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  DxfBuilder many;
  for (int i = 0; i < 20000; ++i) many.Entity("LINE").Point(10, i, i, i);
  EXPECT_EQ(Run(dir_.Write("in.dxf", Drawing(many)), "/dev/full"), -1);
  EXPECT_EQ(LastStatus(), "can not write '/dev/full'\n");
}

TEST_F(ConvertFileTest, DevicesAreWrittenInPlace) {
  EXPECT_EQ(Run(dir_.Write("in.dxf", kLines), "/dev/null"), 0);
  EXPECT_EQ(progress_, "2 primitives converted");
}

}  // namespace
}  // namespace dxf
