// Finding pictures along the texture directories, over real directory trees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing.h"
#include "resio/load_picture.h"
#include "resio/path_lookup.h"
#include "tests/resio/picture_testing.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace picture_testing;
namespace fs = std::filesystem;

fixtures::Bytes SmallBmp() {
  fixtures::BmpFile f;
  f.pixels = fixtures::Bytes(4, 0);
  return f.Build();
}

// Runs each case inside its own scratch directory as the current directory.
class TextureLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override {
    if (search.File != nullptr) std::fclose(search.File);
    fs::current_path(previous_);
  }

  // The found path, or "" when nothing was opened.
  std::string Find(const std::string& list, std::string name) {
    if (search.File != nullptr) std::fclose(search.File);
    search = FileSearch{};
    name_ = name;
    std::FILE* file = OpenAlongPaths(list.c_str(), name_.data(), "rb", &search);
    EXPECT_EQ(file, search.File);
    return file != nullptr ? search.FoundPath : "";
  }

  void Put(const std::string& relative) { dir.Write(relative, SmallBmp()); }

  ScratchDir dir;
  FileSearch search{};
  std::string name_;

 private:
  fs::path previous_;
};

TEST_F(TextureLookup, NameAsGivenIsOpenedFirstWithBackslashesTurnedIntoSlashes) {
  Put("pics/sky.bmp");
  Put("textures/sky.bmp");
  EXPECT_EQ(Find("./textures", "pics\\sky.bmp"), "pics/sky.bmp");
  EXPECT_EQ(name_, "pics/sky.bmp");
}

TEST_F(TextureLookup, BareNameIsFoundThroughASubdirectoryOfTheList) {
  Put("textures/stone/stone.bmp");
  EXPECT_EQ(Find("./textures", "stone.bmp"), "./textures/stone/stone.bmp");
  EXPECT_EQ(Find(".\\textures", "stone.bmp"), "./textures/stone/stone.bmp");
}

TEST_F(TextureLookup, BaseNamesMatchWithoutRegardToCase) {
  Put("textures/Rock/stone.bmp");
  EXPECT_EQ(Find("./textures", "C:\\SCENES\\STONE.BMP"), "./textures/Rock/stone.bmp");
  EXPECT_EQ(Find("./textures", "maps:STONE.bmp"), "./textures/Rock/stone.bmp");
}

TEST_F(TextureLookup, ListElementsAreSearchedInOrderAndEmptyOnesPassedOver) {
  Put("first/only-first.bmp");
  Put("second/stone.bmp");
  Put("second/only-first.bmp");
  const char* lists[] = {"first;second", "first;second;", ";second", "first;;second"};
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    EXPECT_EQ(Find(list, "stone.bmp"), "second/stone.bmp");
  }
  EXPECT_EQ(Find("second;first", "only-first.bmp"), "second/only-first.bmp");
  EXPECT_EQ(Find(";", "stone.bmp"), "");
  EXPECT_EQ(Find("", "stone.bmp"), "");
}

TEST_F(TextureLookup, SearchIsDepthFirstInListingOrder) {
  Put("textures/b/stone.bmp");
  Put("textures/A/deep/stone.bmp");
  EXPECT_EQ(Find("./textures", "stone.bmp"), "./textures/A/deep/stone.bmp");
}

TEST_F(TextureLookup, DirectoryNamedLikeTheFileEndsThatTree) {
  dir.MakeDir("lib1/stone.bmp");
  Put("lib1/other/stone.bmp");
  Put("lib2/stone.bmp");
  EXPECT_EQ(Find("lib1;lib2", "stone.bmp"), "lib2/stone.bmp");
  // Inside a tree it ends only that subdirectory; its siblings are searched.
  dir.MakeDir("lib3/a/stone.bmp");
  Put("lib3/b/stone.bmp");
  EXPECT_EQ(Find("lib3", "stone.bmp"), "lib3/b/stone.bmp");
}

TEST_F(TextureLookup, DotEntriesAndLinksBackUpAreNeverDescended) {
  Put("textures/stone.bmp");
  dir.MakeDir("textures/inner/leaf");
  fs::create_directory_symlink("..", "textures/inner/leaf/up");
  fs::create_directory_symlink(".", "textures/inner/here");
  EXPECT_EQ(Find("./textures/inner", "stone.bmp"), "");
  EXPECT_EQ(Find("./textures/inner", "missing.bmp"), "");
}

TEST_F(TextureLookup, FileThatCannotBeOpenedEndsTheSearch) {
  dir.MakeDir("textures/a");
  fs::create_symlink("nowhere.bmp", "textures/a/stone.bmp");  // listed, but does not open
  Put("textures/b/stone.bmp");
  Put("more/stone.bmp");
  EXPECT_EQ(Find("./textures;more", "stone.bmp"), "");
}

TEST_F(TextureLookup, PathsThatDoNotFitTheBuffersAreSkippedNotCut) {
  std::string deep = "t/" + std::string(125, 'd') + "/" + std::string(125, 'e');
  Put(deep + "/stone.bmp");
  Put("t/z/stone.bmp");
  EXPECT_EQ(Find("t", "stone.bmp"), "t/z/stone.bmp");
}

TEST_F(TextureLookup, NoMemoryForAListingEndsTheLookupWithNothing) {
  namespace pt = platform::testing;
  Put("textures/stone/stone.bmp");
  pt::FailAllocation(pt::AllocKind::Local, 2);
  EXPECT_EQ(Find("./textures;./textures", "stone.bmp"), "");
  pt::StopFailingAllocations();
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Any), 0);
}

TEST_F(TextureLookup, LoadPictureTakesTheListFromTheFamilySettings) {
  std::string config = dir.MakeDir("config");
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  Put("textures/default/brick.bmp");
  Put("maps/marble.bmp");

  std::int32_t status = -1;
  char brick[] = "BRICK.BMP";
  PicturePtr fromDefault(LoadPicture(brick, &status));
  EXPECT_NE(fromDefault, nullptr) << "default list is ./textures";
  char marble[] = "marble.bmp";
  EXPECT_EQ(LoadPicture(marble, &status), nullptr);

  dir.Write("config/orvo/orvo.ini", {});
  std::FILE* ini = std::fopen((config + "/orvo/orvo.ini").c_str(), "w");
  std::fputs("[Paths]\nTexturesPaths=.\\maps;.\\textures\n", ini);
  std::fclose(ini);
  PicturePtr fromSetting(LoadPicture(marble, &status));
  EXPECT_NE(fromSetting, nullptr);
  EXPECT_EQ(status, 0);

  if (saved != nullptr)
    setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
