// The file list: entries in order, lookups by position, deletion that never
// leaves CurrentEntry on a freed entry, and refusals that cut nothing.
#include <string>

#include "platform/testing.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/alerts.h"
#include "viewer/file_list.h"
#include "viewer/state.h"

namespace viewer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FileListTest : public ViewerTest {
 protected:
  void AddThree() {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) ASSERT_EQ(AddEntry(nullptr, name), 1);
  }
};

TEST_F(FileListTest, EntriesKeepTheOrderTheyWereAddedIn) {
  AddThree();
  EXPECT_THAT(EntryNames(), ElementsAre("a.bmp", "b.bmp", "c.bmp"));
  EXPECT_STREQ(EntryAt(0)->Name, "a.bmp");
  EXPECT_STREQ(EntryAt(2)->Name, "c.bmp");
  EXPECT_EQ(EntryAt(3), nullptr);
  EXPECT_EQ(EntryAt(-1), nullptr);
  EXPECT_STREQ(LastEntry()->Name, "c.bmp");
  EXPECT_EQ(PreviousEntry(FirstEntry()), nullptr);
  EXPECT_EQ(NextEntry(LastEntry()), nullptr);
}

TEST_F(FileListTest, AnEmptyListHasNoEntries) {
  EXPECT_TRUE(FileListEmpty());
  EXPECT_EQ(FirstEntry(), nullptr);
  EXPECT_EQ(LastEntry(), nullptr);
  EXPECT_EQ(EntryAt(0), nullptr);
}

TEST_F(FileListTest, DeletingTheCurrentEntryMovesItToTheNextOrToNone) {
  struct Case {
    int deleted;
    const char* currentAfter;  // null: none
  };
  for (Case c : {Case{1, "c.bmp"}, Case{2, nullptr}, Case{0, "b.bmp"}}) {
    FreeAllEntries();
    AddThree();
    State.CurrentEntry = EntryAt(c.deleted);
    DeleteEntry(State.CurrentEntry);
    if (c.currentAfter == nullptr)
      EXPECT_EQ(State.CurrentEntry, nullptr) << c.deleted;
    else
      EXPECT_STREQ(State.CurrentEntry->Name, c.currentAfter) << c.deleted;
    EXPECT_EQ(EntryNames().size(), 2u);
  }
}

TEST_F(FileListTest, DeletingAnotherEntryLeavesCurrentEntryAlone) {
  AddThree();
  State.CurrentEntry = EntryAt(2);
  DeleteEntry(EntryAt(0));
  EXPECT_STREQ(State.CurrentEntry->Name, "c.bmp");
  EXPECT_THAT(EntryNames(), ElementsAre("b.bmp", "c.bmp"));
}

TEST_F(FileListTest, FreeingAllEmptiesTheListAndClearsCurrentEntry) {
  AddThree();
  State.CurrentEntry = EntryAt(1);
  FreeAllEntries();
  EXPECT_TRUE(FileListEmpty());
  EXPECT_EQ(State.CurrentEntry, nullptr);
  EXPECT_EQ(platform::testing::LiveBlocks(platform::testing::AllocKind::Local), 0);
}

TEST_F(FileListTest, ANameOfExactlyTheFieldSizeFitsAndALongerOneIsRefused) {
  std::string longest(kMaxEntryNameLength, 'n');
  EXPECT_EQ(AddEntry(nullptr, longest.c_str()), 1);
  EXPECT_EQ(EntryAt(0)->Name, longest);
  EXPECT_EQ(AddEntry(nullptr, (longest + "x").c_str()), 0);
  EXPECT_EQ(EntryNames().size(), 1u);
  EXPECT_THAT(BoxTexts(), ElementsAre(kNameTooLong));
}

TEST_F(FileListTest, NoMemoryForAnEntryShowsOutOfMemoryWithoutOwner) {
  AddThree();
  platform::testing::FailAllocation(platform::testing::AllocKind::Local, 1);
  EXPECT_EQ(AddEntry(nullptr, "d.bmp"), 0);
  EXPECT_THAT(EntryNames(), ElementsAre("a.bmp", "b.bmp", "c.bmp"));
  ASSERT_EQ(platform::testing::MessageBoxes().size(), 1u);
  const auto& box = platform::testing::MessageBoxes()[0];
  EXPECT_EQ(box.text, kOutOfMemory);
  EXPECT_EQ(box.caption, "Vistrel");
  EXPECT_EQ(box.owner, nullptr);
}

TEST_F(FileListTest, AnEmptyNameIsAnEntryLikeAnyOther) {
  EXPECT_EQ(AddEntry(nullptr, ""), 1);
  EXPECT_THAT(EntryNames(), ElementsAre(""));
  EXPECT_THAT(BoxTexts(), IsEmpty());
}

}  // namespace
}  // namespace viewer_tests
