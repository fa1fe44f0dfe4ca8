// Finding pictures along the texture directories, over real directory trees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include "exec/errors.h"
#include "platform/testing.h"
#include "resio/load_picture.h"
#include "resio/path_lookup.h"
#include "tests/resio/picture_testing.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace picture_testing;
namespace fs = std::filesystem;

// Returns a complete bitmap rather than an empty file, because some cases pass these files to
// LoadPicture and expect a picture back.
fixtures::Bytes SmallBmp() {
  fixtures::BmpFile f;
  f.pixels = fixtures::Bytes(4, 0);
  return f.Build();
}

// Runs each case inside its own scratch directory as the current directory.
class TextureLookup : public ::testing::Test {
 protected:
  // The switch lets the tests use relative lists such as "./textures" and compare exact relative
  // results. The old directory has to be read before the change, or TearDown could not return to
  // it.
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override {
    // The last Find of a test leaves its file open, so it is closed here. Earlier ones are closed
    // by the next Find.
    if (search.File != nullptr) std::fclose(search.File);
    fs::current_path(previous_);
  }

  // The found path, or "" when nothing was opened.
  std::string Find(const std::string& list, std::string name) {
    if (search.File != nullptr) std::fclose(search.File);
    // Starting from a fresh record keeps a miss from showing the File or FoundPath of the previous
    // lookup.
    search = FileSearch{};
    // The lookup gets a writable buffer and rewrites it in place. Keeping it in a member lets a
    // test inspect the name afterwards.
    name_ = name;
    std::FILE* file = OpenAlongPaths(list.c_str(), name_.data(), "rb", &search);
    // Both must be the same handle, since the fixture closes the file through search.File alone.
    EXPECT_EQ(file, search.File);
    return file != nullptr ? search.FoundPath : "";
  }

  // Callers name directories that do not exist yet and rely on Write to create them.
  void Put(const std::string& relative) { dir.Write(relative, SmallBmp()); }

  ScratchDir dir;
  FileSearch search{};
  std::string name_;
  std::int32_t status_ = 0;

 private:
  fs::path previous_;
};

// Both files exist, so a lookup that began with the list would return the one under textures
// instead.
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
  // The directory part is dropped before the list is searched, leaving STONE.BMP, and the result
  // carries the spelling found on disk. In the next case the colon ends the directory part just as
  // a slash would.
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
  // An empty element does not mean the current directory: a search from there would descend and
  // find second/stone.bmp.
  EXPECT_EQ(Find(";", "stone.bmp"), "");
  EXPECT_EQ(Find("", "stone.bmp"), "");
}

// The match under b is less deep, but A is listed first and its whole subtree is finished before b
// is looked at.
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

// Both links lead back to textures/inner, so following them would go round in circles. The only
// stone.bmp lies one level above the start, where just a ".." entry could reach it.
TEST_F(TextureLookup, DotEntriesAndLinksBackUpAreNeverDescended) {
  Put("textures/stone.bmp");
  dir.MakeDir("textures/inner/leaf");
  fs::create_directory_symlink("..", "textures/inner/leaf/up");
  fs::create_directory_symlink(".", "textures/inner/here");
  EXPECT_EQ(Find("./textures/inner", "stone.bmp"), "");
  EXPECT_EQ(Find("./textures/inner", "missing.bmp"), "");
}

// Unlike a directory of that name, which ends only its own tree, a matching entry that fails to
// open stops everything: neither textures/b nor the list element "more" is tried.
TEST_F(TextureLookup, FileThatCannotBeOpenedEndsTheSearch) {
  dir.MakeDir("textures/a");
  fs::create_symlink("nowhere.bmp", "textures/a/stone.bmp");  // listed, but does not open
  Put("textures/b/stone.bmp");
  Put("more/stone.bmp");
  EXPECT_EQ(Find("./textures;more", "stone.bmp"), "");
}

TEST_F(TextureLookup, PathsThatDoNotFitTheBuffersAreSkippedNotCut) {
  // The directory path has 2 + 125 + 1 + 125 = 253 characters, and "/stone.bmp" brings it to 263.
  // It sorts before t/z, so the search meets it first and has to carry on past it.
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
  // The failed lookup must also have released whatever it had allocated before the failure.
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Any), 0);
}

// Each level holds two links to the next, so there are 2^18 paths to the
// bottom; every directory must still be listed only once per lookup.
TEST_F(TextureLookup, LinkTreeIsSearchedOnceForEachDirectory) {
  namespace pt = platform::testing;
  constexpr int kLevels = 18;
  for (int level = 0; level < kLevels; ++level) {
    std::string here = dir.MakeDir("levels/" + std::to_string(level));
    // A relative link is resolved from the directory that holds it, so "../1" inside levels/0
    // leads to levels/1.
    std::string next = "../" + std::to_string(level + 1);
    fs::create_directory_symlink(next, here + "/a");
    fs::create_directory_symlink(next, here + "/b");
  }
  dir.MakeDir("levels/" + std::to_string(kLevels));
  Put("levels/" + std::to_string(kLevels) + "/found.bmp");

  pt::ResetAllocationCounts();
  // A name that exists nowhere forces the full walk over 19 directories, 0 to 18. The bound below
  // is 20, while a walk by path would need hundreds of thousands of listings.
  EXPECT_EQ(Find("./levels/0", "missing.bmp"), "");
  // One listing's working memory per directory, nothing per path.
  EXPECT_LE(pt::AllocationCount(pt::AllocKind::Local), kLevels + 2);
  EXPECT_EQ(Find("./levels/0", "FOUND.BMP"), "./levels/0/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/found.bmp");
  // The record of searched directories belongs to one lookup only.
  EXPECT_EQ(Find("./levels/0;./levels/0", "found.bmp"), "./levels/0/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/found.bmp");
}

TEST_F(TextureLookup, EveryComponentMatchesWithoutRegardToCaseWhenNotWrittenSo) {
  Put("textures/stone/marble.bmp");
  Put("pics/sky.bmp");
  // These two directories, and the three spellings under twice, can only exist side by side on a
  // case-sensitive file system.
  Put("Both/exact.bmp");
  Put("both/exact.bmp");
  Put("Maps/STONE/granite.bmp");
  Put("twice/Sand.bmp");
  Put("twice/sand.bmp");
  Put("twice/SAND.BMP");
  struct Case {
    const char* list;
    const char* name;
    const char* found;
  };
  // No directory "none" exists, so those rows can succeed only through the name as given. For
  // "sAnD.bmp" no exact entry exists, and SAND.BMP precedes Sand.bmp because 'A' sorts before 'a'.
  // The last row shows that a missing component is not skipped, although pics/sky.bmp exists.
  const Case cases[] = {
      {".\\Textures", "marble.bmp", "./textures/stone/marble.bmp"},
      {"TEXTURES", "marble.bmp", "textures/stone/marble.bmp"},
      {"none", "PICS\\SKY.BMP", "pics/sky.bmp"},
      {"none", "Pics/Sky.bmp", "pics/sky.bmp"},
      {"none", "./PICS/../PICS/sky.bmp", "./pics/../pics/sky.bmp"},
      // Written so, it is taken so; of several variants the first in byte order.
      {"none", "both/exact.bmp", "both/exact.bmp"},
      {"none", "BOTH/exact.bmp", "Both/exact.bmp"},
      {"maps\\stone", "GRANITE.bmp", "Maps/STONE/granite.bmp"},
      {"twice", "sand.bmp", "twice/sand.bmp"},
      {"twice", "sAnD.bmp", "twice/SAND.BMP"},
      {"none", "pics/nothing/sky.bmp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + c.name);
    EXPECT_EQ(Find(c.list, c.name), c.found);
  }
}

// A FIFO with no writer would hold open() for ever; a writer opened here
// releases a lookup that waits, so that the test ends either way.
TEST_F(TextureLookup, FifosAndDevicesAreRefusedWithoutWaiting) {
  dir.MakeDir("textures");
  ASSERT_EQ(mkfifo("textures/pipe.bmp", 0600), 0);
  ASSERT_EQ(mkfifo("named.bmp", 0600), 0);
  // An ordinary file further along the list shows that a matching FIFO ends the search, as a file
  // that cannot be opened does.
  Put("more/pipe.bmp");
  const std::pair<const char*, const char*> cases[] = {
      {"named.bmp", ""}, {"textures/pipe.bmp", ""}, {"pipe.bmp", ""}, {"/dev/null", ""}};
  for (const auto& [name, found] : cases) {
    SCOPED_TRACE(name);
    // Find uses the fixture's members from another thread, so this thread leaves them alone until
    // get() returns.
    auto lookup = std::async(std::launch::async, [this, name = std::string(name)] { return Find("textures;more", name); });
    if (lookup.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      for (const char* fifo : {"named.bmp", "textures/pipe.bmp"}) {
        // With O_NONBLOCK, opening a FIFO for writing fails at once when no reader is there, so
        // trying both FIFOs cannot hang the test itself.
        int writer = open(fifo, O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
      }
      ADD_FAILURE() << "the lookup waited on a FIFO";
    }
    EXPECT_EQ(lookup.get(), found);
  }
  char fifo[] = "named.bmp";
  std::int32_t status = 0;
  EXPECT_EQ(LoadPicture(fifo, &status), nullptr);
  EXPECT_EQ(status, ErrCannotOpen);
  EXPECT_EQ(ProbePicture("named.bmp"), 0);
}

TEST_F(TextureLookup, NamesOfAnyLengthOpenAsTheyStand) {
  std::string deep;
  // Six components of 61 characters with their slashes, plus 9 for the file name, make 375. Each
  // component stays short, so only the total length is put to the test.
  for (int i = 0; i < 6; ++i) deep += std::string(60, static_cast<char>('a' + i)) + "/";
  std::string name = deep + "stone.bmp";
  ASSERT_GE(name.size(), 256u);
  Put(name);
  EXPECT_EQ(Find("none", name), name);
  std::string absolute = dir.Join(name);
  PicturePtr loaded(LoadPicture(absolute.data(), &status_));
  EXPECT_NE(loaded, nullptr);
  EXPECT_EQ(status_, 0);
}

TEST_F(TextureLookup, LoadPictureTakesTheListFromTheFamilySettings) {
  std::string config = dir.MakeDir("config");
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because the setenv below may invalidate the pointer from getenv.
  // Afterwards that pointer is only compared with null.
  std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  Put("textures/default/brick.bmp");
  Put("maps/marble.bmp");

  std::int32_t status = -1;
  char brick[] = "BRICK.BMP";
  PicturePtr fromDefault(LoadPicture(brick, &status));
  EXPECT_NE(fromDefault, nullptr) << "default list is ./textures";
  char marble[] = "marble.bmp";
  // The picture lies in maps, outside the default list, so it cannot be found until the setting
  // names that directory.
  EXPECT_EQ(LoadPicture(marble, &status), nullptr);

  dir.Write("config/orvo/orvo.ini", {});
  std::FILE* ini = std::fopen((config + "/orvo/orvo.ini").c_str(), "w");
  // The setting changes between two loads in one process, so the list has to be read afresh for
  // the next load to find the picture.
  std::fputs("[Paths]\nTexturesPaths=.\\maps;.\\textures\n", ini);
  std::fclose(ini);
  PicturePtr fromSetting(LoadPicture(marble, &status));
  EXPECT_NE(fromSetting, nullptr);
  EXPECT_EQ(status, 0);

  // A variable that was unset is removed again rather than set to an empty string, so later tests
  // see the environment as it was.
  if (saved != nullptr)
    setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
