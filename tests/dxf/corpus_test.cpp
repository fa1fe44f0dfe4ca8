// Every public drawing converts, and converts the same way from a file and
// from memory. A crash, hang or leak here shows up under the sanitizers and
// the test timeout.
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "tests/dxf/conversion_fixture.h"
#include "tests/dxf/temp_dir.h"

namespace dxf {
namespace {

using testing::ConversionTest;
using testing::Count;
using testing::TempDir;

using CorpusTest = ConversionTest;

TEST_F(CorpusTest, EveryDrawingConverts) {
  const std::filesystem::path root = std::filesystem::path(ORVO_CORPUS_DIR) / "dxf";
  ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
  // What a few drawings must give: constructor lines of each kind.
  const std::map<std::string, std::map<std::string, int>> expected = {
      {"3dface.dxf", {{"C_POLYGON", 3}}},  // a triangle and a split quad
      {"solid-vertex-ordering.dxf", {{"C_POLYGON", 2}}},
      {"3d.dxf", {{"C_TRISET", 1}, {"C_CYLINDER", 1}}},
      // Two closed polylines of 2 bulged vertices are round; the open ones are lines and arcs.
      {"POLI-ALL210_12.DXF", {{"C_POLYHEDRON", 12}, {"C_POLYGON", 2}, {"C_LINE", 26}, {"C_ELLIPSE", 13}}},
      {"recover01.dxf", {{"C_LINE", 1441}}},  // in three ENTITIES sections
      {"R12_with_trash_beyond_EOF.dxf", {{"C_ELLIPSE", 1}}},
  };
  TempDir dir;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".dxf" && ext != ".DXF")) continue;
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string zsc = Convert(TempDir::Read(entry.path().string()));
    ASSERT_TRUE(result_ == 0 || LastStatus() == "No ENTITIES section found");
    for (const std::string& s : status_) EXPECT_LE(s.size(), 99u);
    // The final count, not a running one left over from the loop.
    if (result_ == 0)
      EXPECT_TRUE(std::regex_match(progress_, std::regex("[0-9]+ primitives converted"))) << progress_;
    else
      EXPECT_EQ(progress_, "");

    const std::string out = dir.File("out.zsc");
    EXPECT_EQ(ConvertFile(entry.path().c_str(), out.c_str(), "1"), result_);
    EXPECT_EQ(TempDir::Read(out), zsc);

    const auto it = expected.find(name);
    if (it == expected.end()) continue;
    for (const auto& [word, n] : it->second) EXPECT_EQ(Count(zsc, word + "\n"), n) << word;
  }
  EXPECT_GT(files, 20);
}

}  // namespace
}  // namespace dxf
