// Dropped files and the help page.
#include <fstream>

#include "platform/core/dropped_files.h"
#include "platform/core/help.h"
#include "platform/shell.h"
#include "tests/platform/core_test_support.h"

namespace core_test {
namespace {

// Names dropped, by the window that got them, read before default processing releases them.
std::vector<std::pair<HWND, std::string>>& DroppedNames() {
  // The list lives in a function so that a handler without captures can reach it. It is shared by
  // the tests of the process, which is why SetUp empties it.
  static std::vector<std::pair<HWND, std::string>> names;
  return names;
}

class DropTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    DroppedNames().clear();
  }
  void RecordDrops() {
    Handle([](HWND w, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_DROPFILES) return std::nullopt;
      HDROP drop = reinterpret_cast<HDROP>(wParam);
      // The index 0xFFFFFFFF asks for the number of files instead of a name.
      UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        char name[MAX_PATH];
        DragQueryFileA(drop, i, name, sizeof name);
        DroppedNames().push_back({w, name});
      }
      return std::nullopt;  // default processing releases the drop
    });
  }
};

TEST_F(DropTest, AWindowThatAcceptsFilesGetsTheirNames) {
  // WS_EX_ACCEPTFILES makes the window accept drops from the start, without a call to
  // DragAcceptFiles.
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, WS_EX_ACCEPTFILES);
  static std::vector<std::string> names;
  names.clear();
  Handle([](HWND, UINT m, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_DROPFILES) return std::nullopt;
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char name[MAX_PATH];
      // With no buffer the call returns the length of the name. Both forms leave out the closing
      // zero, so they agree as long as the name fits.
      EXPECT_EQ(DragQueryFileA(drop, i, nullptr, 0), DragQueryFileA(drop, i, name, sizeof name));
      names.push_back(name);
    }
    // Valid indexes end at count - 1; the one past the end gives 0.
    EXPECT_EQ(DragQueryFileA(drop, count, nullptr, 0), 0u);
    // This handler returns a result, so default processing does not see the message and the drop
    // has to be released here. LiveDrops would otherwise still count it.
    DragFinish(drop);
    return 0;
  });
  EXPECT_TRUE(pt::DropFiles(window, {"/pics/a.bmp", "/pics/with space.tga"}));
  pt::DispatchPending();
  EXPECT_EQ(names, (std::vector<std::string>{"/pics/a.bmp", "/pics/with space.tga"}));
  EXPECT_EQ(pt::LiveDrops(), 0);
}

TEST_F(DropTest, LongNamesAreCutToTheBuffer) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 200, 150, WS_EX_ACCEPTFILES);
  // The name is 401 characters long. MAX_PATH is 260, so 259 characters and the closing zero fit
  // in the buffer, while the length query still reports all 401.
  std::string longName = "/" + std::string(400, 'n');
  ASSERT_TRUE(pt::DropFiles(window, {longName}));
  MSG msg;
  // The message is taken but never dispatched, so no window procedure releases the drop, and the
  // test has to do it with DragFinish.
  ASSERT_TRUE(PeekMessageA(&msg, window, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  HDROP drop = reinterpret_cast<HDROP>(msg.wParam);
  char name[MAX_PATH];
  EXPECT_EQ(DragQueryFileA(drop, 0, name, sizeof name), static_cast<UINT>(MAX_PATH - 1));
  EXPECT_EQ(std::string(name), longName.substr(0, MAX_PATH - 1));
  EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), longName.size());
  DragFinish(drop);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u) << "released";
}

TEST_F(DropTest, DropsGoToTheNearestWindowThatAcceptsThem) {
  HWND plain = MakeWindow(WS_OVERLAPPEDWINDOW);
  // Neither this window nor a parent accepts files, so the drop is refused and no message is
  // posted.
  EXPECT_FALSE(pt::DropFiles(plain, {"/a.bmp"}));
  HWND parent = MakeWindow(WS_OVERLAPPEDWINDOW, 200, 150, WS_EX_ACCEPTFILES);
  HWND child = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  RecordDrops();
  // The child does not accept files itself, so the drop moves up to its parent, and the message
  // names the parent as its window.
  EXPECT_TRUE(pt::DropFiles(child, {"/a.bmp"}));
  pt::DispatchPending();
  EXPECT_EQ(DroppedNames(), (std::vector<std::pair<HWND, std::string>>{{parent, "/a.bmp"}}));
  EXPECT_EQ(pt::LiveDrops(), 0) << "default processing releases a drop nobody took";
  // Acceptance can also be switched on later: the window that refused a drop above now takes one.
  DragAcceptFiles(plain, TRUE);
  EXPECT_TRUE(pt::DropFiles(plain, {"/b.bmp"}));
}

TEST_F(DropTest, DropsUnderAModalBoxArriveWhenItIsAnswered) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, WS_EX_ACCEPTFILES);
  RecordDrops();
  std::vector<std::pair<HWND, std::string>> duringBox;
  // The user drops two batches while the box is open, then answers it.
  pt::WhenIdle([&] { EXPECT_TRUE(pt::DropFiles(window, {"/a.bmp", "/b.pcx"})); });
  pt::WhenIdle([&] {
    EXPECT_TRUE(pt::DropFiles(window, {"/c.tga"}));
    // The copy is made in the second action, after the first batch has been dropped, so it would
    // contain those names if they had got through to the window.
    duringBox = DroppedNames();
  });
  pt::AnswerMessageBoxAfter(IDOK, 100);
  // The box runs its own loop, and the idle actions run while that loop waits for its answer. The
  // first call drops two files and the second one, which makes two drops but three names.
  EXPECT_EQ(MessageBoxA(window, "Busy", "Vistrel", MB_OK), IDOK);
  EXPECT_TRUE(duringBox.empty()) << "nothing reaches the window under its box";
  EXPECT_EQ(pt::LiveDrops(), 2) << "both kept";
  pt::DispatchPending();
  EXPECT_EQ(DroppedNames(), (std::vector<std::pair<HWND, std::string>>{
                                {window, "/a.bmp"}, {window, "/b.pcx"}, {window, "/c.tga"}}))
      << "in the order they were dropped";
  EXPECT_EQ(pt::LiveDrops(), 0);
}

TEST_F(DropTest, DropsKeptForAWindowThatGoesAreReleased) {
  HWND window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, WS_EX_ACCEPTFILES);
  HWND other = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, WS_EX_ACCEPTFILES);
  RecordDrops();
  // Disabling the windows puts them in the state of an owner under a modal box: a drop is accepted
  // but held back.
  EnableWindow(window, FALSE);
  EnableWindow(other, FALSE);
  EXPECT_TRUE(pt::DropFiles(window, {"/gone.bmp"}));
  EXPECT_TRUE(pt::DropFiles(other, {"/kept.bmp"}));
  // The window goes while its drop is still held. That drop must be released without being
  // delivered, and the one held for the other window must survive and arrive once that window is
  // enabled.
  DestroyWindow(window);
  EnableWindow(other, TRUE);
  pt::DispatchPending();
  EXPECT_EQ(DroppedNames(), (std::vector<std::pair<HWND, std::string>>{{other, "/kept.bmp"}}));
  EXPECT_EQ(pt::LiveDrops(), 0) << "the drop of the window that went is released";
}

TEST_F(DropTest, UriListsFromTheDesktopBecomePaths) {
  using platform::detail::PathsFromUriList;
  // Lines may end in CRLF or LF. File URIs count when their host is empty or localhost; comments,
  // other schemes and other hosts are skipped, and a plain path passes unchanged. Escapes become
  // raw bytes, so %C3%A9 gives the two bytes of one UTF-8 letter. The incomplete %2 stays as
  // written, and %00 is dropped, so that no zero byte can cut the path short.
  struct Case {
    const char* list;
    std::vector<std::string> paths;
  } cases[] = {
      {"file:///home/u/a.bmp\r\nfile:///home/u/b%20c.tga\r\n", {"/home/u/a.bmp", "/home/u/b c.tga"}},
      {"file://localhost/x/%C3%A9.bmp", {"/x/\xC3\xA9.bmp"}},
      {"# comment\nhttp://example.org/a.bmp\nfile://otherhost/a.bmp\n/plain/path.bmp", {"/plain/path.bmp"}},
      {"file:///bad%2", {"/bad%2"}},
      {"file:///zero%00byte", {"/zerobyte"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PathsFromUriList(c.list), c.paths) << c.list;
}

class HelpTest : public CoreTest {};

TEST_F(HelpTest, TheHelpPageBesideTheProgramIsShownAndClosed) {
  std::string page = platform::detail::ProgramDirectory() + "/core_help_probe.html";
  // The temporary stream is closed at the end of this statement, so the page is complete on disk
  // before WinHelpA looks for it.
  std::ofstream(page) << "<html><body>help</body></html>";
  HWND window = MakeWindow();
  EXPECT_TRUE(WinHelpA(window, "core_help_probe.hlp", HELP_CONTENTS, 0));
  ASSERT_EQ(pt::HelpRequests().size(), 1u);
  // The .hlp name leads to an .html page with the same base name beside the program, while the
  // name as it was asked for is kept in requested.
  EXPECT_EQ(pt::HelpRequests()[0].page, page);
  EXPECT_EQ(pt::HelpRequests()[0].requested, "core_help_probe.hlp");
  EXPECT_TRUE(pt::HelpOpen());
  EXPECT_TRUE(WinHelpA(window, "core_help_probe.hlp", HELP_QUIT, 0));
  EXPECT_FALSE(pt::HelpOpen());
  std::filesystem::remove(page);
  // With the page removed the call fails, but the request is still recorded, with an empty page.
  EXPECT_FALSE(WinHelpA(window, "core_help_probe.hlp", HELP_CONTENTS, 0));
  EXPECT_EQ(pt::HelpRequests().back().page, "");
  // HELP_QUIT looks up no page, so it succeeds without a file name.
  EXPECT_TRUE(WinHelpA(window, nullptr, HELP_QUIT, 0));
}

TEST_F(HelpTest, AnInstalledProgramFindsItsPageUnderShare) {
  // <prefix>/bin/vistrel with its page where an installation puts it.
  std::filesystem::path prefix = std::filesystem::path(registry_) / "prefix";
  std::string bin = (prefix / "bin").string();
  std::string beside = bin + "/probe";
  // Both the directory under share and the page take their name from the help file, here probe,
  // and share is found next to the bin directory.
  std::string installed = (prefix / "share/probe/help/probe").string();
  struct Case {
    const char* name;
    std::vector<std::string> pages;  // files that exist
    std::string found;
  } cases[] = {
      {"installed html", {installed + ".html"}, installed + ".html"},
      {"installed htm", {installed + ".htm"}, installed + ".htm"},
      {"html before htm", {installed + ".htm", installed + ".html"}, installed + ".html"},
      {"beside the program first", {installed + ".html", beside + ".htm"}, beside + ".htm"},
      {"none", {}, ""},
  };
  for (const Case& c : cases) {
    // Pages of the case before would otherwise still be found, and "none" could not come out
    // empty. The bin directory itself exists just in the case that puts a page there, so the
    // search also has to cope without it.
    std::filesystem::remove_all(prefix);
    for (const std::string& page : c.pages) {
      std::filesystem::create_directories(std::filesystem::path(page).parent_path());
      std::ofstream(page) << "<html></html>";
    }
    // The place counts before the extension: an .htm beside the program wins over an installed
    // .html, and .html comes before .htm within one place.
    EXPECT_EQ(platform::detail::FindHelpPageFrom(bin, "probe.hlp"), c.found) << c.name;
    // The drive and directories of a Windows path are ignored, so the same page has to be found as
    // for the bare name.
    EXPECT_EQ(platform::detail::FindHelpPageFrom(bin, "C:\\orvo\\probe.hlp"), c.found) << c.name << ", Windows path";
  }
}

}  // namespace
}  // namespace core_test
