// Names into the list: pictures, list files and wildcard patterns.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AddNameTest : public ViewerTest {};

// The picture is entered under its full path, while the lines of the list file are entered as they
// stand; one.bmp and two.bmp do not exist here.
TEST_F(AddNameTest, APictureBecomesAnEntryAndAnyOtherFileIsReadAsAList) {
  std::string picture = WritePicture("shown.iff.txt", 2, 2);  // told by contents, not by name
  std::string list = WriteFile("list.bmp", "one.bmp\ntwo.bmp\n");
  EXPECT_EQ(AddName(nullptr, picture.c_str()), 1);
  EXPECT_EQ(AddName(nullptr, list.c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(picture, "one.bmp", "two.bmp"));
}

// A picture of a kind the readers refuse must not become one entry per
// "line" of its bytes: whatever is not text is one entry.
TEST_F(AddNameTest, AFileThatIsNotTextIsOneEntryNeverAList) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The explicit lengths keep NUL bytes at which a plain C string would end. In the second case
  // the NUL is at offset 5001, after a complete line, so a look at the first few bytes does not
  // settle what the file is.
  const Case cases[] = {
      {"a TGA with an identification field", std::string("\x05\x00\x02\x00\x00\x00\x00\x00", 8) + "ident\nline\n"},
      {"binary with a NUL late in the first block", std::string(5000, 'x') + "\n" + std::string(1, '\0') + "y\n"},
      {"an IFF form of another kind", "FORM\x01\x02\x03\x04PBM \nBMHD\n"},
      {"a Motorola TIFF", std::string("MM\x00*\x00\x00\x00\x08\n\n", 10)},
      {"a PCX whose version is refused", "\x0a\x01\x01 one\ntwo\n"},
  };
  for (const Case& c : cases) {
    FreeAllEntries();
    std::string name = WriteFile("refused.bin", c.bytes);
    EXPECT_EQ(AddName(nullptr, name.c_str()), 1) << c.what;
    EXPECT_THAT(EntryNames(), ElementsAre(name)) << c.what;
  }
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(AddNameTest, ATextThatOnlyLooksLikeAPictureStartIsStillAList) {
  // An empty first line starts with a line feed, the PCX byte, yet what follows is no PCX header.
  std::string list = WriteFile("names.lst", "\nsecond\nFORMAT.bmp\n");
  EXPECT_EQ(AddName(nullptr, list.c_str()), 1);
  // The empty first line becomes an entry of its own, and FORMAT.bmp shares no more than its first
  // four letters with an IFF file.
  EXPECT_THAT(EntryNames(), ElementsAre("", "second", "FORMAT.bmp"));
}

// The entries of a subdirectory stand where its name sorts among the files, so sub comes between
// b.bmp and z.bmp. The hidden picture is left out in both modes, and so are the text and the
// binary file, without a message.
TEST_F(AddNameTest, ADirectoryAddsItsPicturesByNameAndLeavesOtherFilesOut) {
  std::filesystem::create_directories(Path("pics/sub/deeper"));
  WritePicture("pics/b.bmp", 1, 1);
  WritePicture("pics/A.bmp", 1, 1);
  WritePicture("pics/sub/c.bmp", 1, 1);
  WritePicture("pics/sub/deeper/d.bmp", 1, 1);
  WritePicture("pics/z.bmp", 1, 1);
  WritePicture("pics/.hidden.bmp", 1, 1);
  WriteFile("pics/notes.txt", "not a picture\n");
  WriteFile("pics/blob.bin", std::string("\x01\x00\x02", 3));
  struct Case {
    bool recursive;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {false, {Path("pics/A.bmp"), Path("pics/b.bmp"), Path("pics/z.bmp")}},
      {true,
       {Path("pics/A.bmp"), Path("pics/b.bmp"), Path("pics/sub/c.bmp"), Path("pics/sub/deeper/d.bmp"),
        Path("pics/z.bmp")}},
  };
  for (const Case& c : cases) {
    FreeAllEntries();
    State.AddsRecursively = c.recursive;
    EXPECT_EQ(AddName(nullptr, Path("pics").c_str()), 1);
    EXPECT_EQ(EntryNames(), c.entries) << c.recursive;
  }
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

// A directory without pictures returns 1, unlike a pattern without matches, which returns 0. The
// second call shows that a slash at the end makes no difference.
TEST_F(AddNameTest, ADirectoryWithoutPicturesAddsNothingAndGoesOn) {
  std::filesystem::create_directory(Path("empty"));
  WriteFile("empty/readme", "text\n");
  EXPECT_EQ(AddName(nullptr, Path("empty").c_str()), 1);
  EXPECT_EQ(AddName(nullptr, (Path("empty") + "/").c_str()), 1);
  EXPECT_TRUE(FileListEmpty());
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

// The link leads from tree/sub/up back to tree, so following it would find the picture again as
// tree/sub/up/sub/a.bmp. The single expected entry rules that out.
TEST_F(AddNameTest, ALinkBackUpTheTreeIsNotFollowedForever) {
  std::filesystem::create_directories(Path("tree/sub"));
  WritePicture("tree/sub/a.bmp", 1, 1);
  std::filesystem::create_directory_symlink(Path("tree"), Path("tree/sub/up"));
  State.AddsRecursively = true;
  EXPECT_EQ(AddName(nullptr, Path("tree").c_str()), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(Path("tree/sub/a.bmp")));
}

TEST_F(AddNameTest, ANameThatIsNeitherShowsCannotOpenScriptFile) {
  EXPECT_EQ(AddName(nullptr, Path("missing.bmp").c_str()), 0);
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
  EXPECT_TRUE(FileListEmpty());
}

TEST_F(AddNameTest, APatternAddsItsMatchesInCaseInsensitiveOrderWithTheDirectoryInFront) {
  std::filesystem::create_directory(Path("pics"));
  WritePicture("pics/b.bmp", 1, 1);
  WritePicture("pics/A.bmp", 1, 1);
  WritePicture("pics/c.BMP", 1, 1);
  // If the pattern let this file through, its text would be read as a list and show up as an
  // entry.
  WriteFile("pics/skip.tga", "not matched");
  EXPECT_EQ(AddName(nullptr, Path("pics/*.bmp").c_str()), 1);
  // The lower-case pattern also matches c.BMP, and the entry keeps the spelling of the file.
  EXPECT_THAT(EntryNames(), ElementsAre(Path("pics/A.bmp"), Path("pics/b.bmp"), Path("pics/c.BMP")));
}

TEST_F(AddNameTest, ATextFileMatchedByAPatternIsReadAsAListFile) {
  std::filesystem::create_directory(Path("pics"));
  WriteFile("pics/NOTES.TXT", "first line\nsecond line\n");
  EXPECT_EQ(AddName(nullptr, Path("pics/*.txt").c_str()), 1);
  // The directory goes in front of matched file names but not in front of the lines read from a
  // matched list.
  EXPECT_THAT(EntryNames(), ElementsAre("first line", "second line"));
}

// A directory met through a pattern is not searched as one given by name is. The failure on it
// ends the whole call, so a.bmp, which matches too, is not added.
TEST_F(AddNameTest, APatternThatMatchesDirectoriesStopsAtTheFirstOne) {
  std::filesystem::create_directory(Path("sub"));
  WritePicture("sub/a.bmp", 1, 1);
  EXPECT_EQ(AddName(nullptr, Path("sub/*.*").c_str()), 0);
  // "." comes first and is not a list file that can be read.
  EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
  EXPECT_TRUE(FileListEmpty());
}

// What was added before the failure stays: 1.bmp remains in the list although the call returns 0,
// and 3.bmp is not reached.
TEST_F(AddNameTest, TheMatchesStopAtTheFirstThatFails) {
  std::filesystem::create_directory(Path("d"));
  WritePicture("d/1.bmp", 1, 1);
  // This is text and so is read as a list, whose one line of 300 characters is too long for a
  // name.
  WriteFile("d/2.bmp", std::string(300, 'q') + "\n");
  WritePicture("d/3.bmp", 1, 1);
  EXPECT_EQ(AddName(nullptr, Path("d/*.bmp").c_str()), 0);
  EXPECT_THAT(EntryNames(), ElementsAre(Path("d/1.bmp")));
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
}

// A missing directory counts as no match. Unlike a plain name that is missing, neither pattern
// shows a message box.
TEST_F(AddNameTest, APatternWithoutMatchesGivesNothingAndSaysNothing) {
  EXPECT_EQ(AddName(nullptr, Path("*.none").c_str()), 0);
  EXPECT_EQ(AddName(nullptr, Path("no-such-dir/*.bmp").c_str()), 0);
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

TEST_F(AddNameTest, APatternWithoutDirectoryMatchesInTheCurrentOneAndAddsBareNames) {
  WritePicture("here.bmp", 1, 1);
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Directory());
  int result = AddName(nullptr, "here.?mp");
  // The current directory belongs to the whole process, so it is put back before the checks.
  std::filesystem::current_path(before);
  EXPECT_EQ(result, 1);
  EXPECT_THAT(EntryNames(), ElementsAre("here.bmp"));
}

TEST_F(AddNameTest, AMatchWhoseFullNameIsLongerThanAWorkBufferIsRefused) {
  std::string deep = Directory();
  // Each step adds 11 characters, so the directory ends up 250 to 260 characters long, and the 25
  // of the slash and file name bring the whole to at least 275. Short components are used because
  // file systems limit the length of a single name as well.
  while (deep.size() < 250) {
    deep += "/dddddddddd";
    std::filesystem::create_directory(deep);
  }
  std::string picture = deep + "/" + std::string(20, 'p') + ".bmp";
  std::filesystem::copy_file(WritePicture("p.bmp", 1, 1), picture);
  EXPECT_EQ(AddName(nullptr, (deep + "/*.bmp").c_str()), 0);
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
  EXPECT_TRUE(FileListEmpty());
}


// Names, list files and pattern directories written in another letter case
// than the files are the files.
TEST_F(AddNameTest, NamesMatchTheFilesWithoutRegardToLetterCase) {
  std::filesystem::create_directory(Path("pics"));
  WritePicture("pics/sky.bmp", 1, 1);
  WritePicture("pics/sea.bmp", 1, 1);
  WriteFile("pics/names.lst", "first.bmp\n");
  struct Case {
    const char* name;
    std::vector<std::string> entries;
  };
  // The entries carry the spelling found on disk instead of the one given, as with PICS/SKY.BMP,
  // which is entered as pics/sky.bmp. For a pattern this includes the directory in front.
  const Case cases[] = {
      {"PICS/SKY.BMP", {Path("pics/sky.bmp")}},
      {"Pics/Names.LST", {"first.bmp"}},
      {"PICS/s*.bmp", {Path("pics/sea.bmp"), Path("pics/sky.bmp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeAllEntries();
    EXPECT_EQ(AddName(nullptr, Path(c.name).c_str()), 1);
    EXPECT_EQ(EntryNames(), c.entries);
  }
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

// A FIFO given as a name, matched by a pattern or dropped would hold open()
// for ever; it is refused like any name that is neither picture nor list.
TEST_F(AddNameTest, AFifoIsRefusedWithoutWaiting) {
  std::filesystem::create_directory(Path("pipes"));
  ASSERT_EQ(mkfifo(Path("pipes/pipe.bmp").c_str(), 0600), 0);
  for (const std::string& name : {Path("pipes/pipe.bmp"), Path("pipes/*.bmp")}) {
    SCOPED_TRACE(name);
    // Each round expects exactly one box, so the one from the round before has to go.
    platform::testing::ClearMessageBoxes();
    // The call runs on a thread of its own, so that a blocked open() becomes a timeout here
    // instead of hanging the test program.
    auto added = std::async(std::launch::async, [&] { return AddName(nullptr, name.c_str()); });
    if (added.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Opening the other end releases a reader stuck in open(); otherwise get() below would wait
      // for ever. With O_NONBLOCK this open fails at once when no reader is there, hence the check
      // before close().
      int writer = open(Path("pipes/pipe.bmp").c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
      ADD_FAILURE() << "adding the name waited on a FIFO";
    }
    EXPECT_EQ(added.get(), 0);
    EXPECT_THAT(BoxTexts(), ElementsAre(kCannotOpenScript));
    EXPECT_TRUE(FileListEmpty());
  }
}

}  // namespace
}  // namespace viewer_tests
