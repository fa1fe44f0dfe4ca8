#include "tests/converter/dialog_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "converter/dialog_program.h"
#include "converter/identifiers.h"
#include "converter/program_state.h"
#include "dxf/conversion.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "tests/support/dxf_builder.h"

namespace converter_tests {
namespace {

constexpr const char* kCaption = "DXF to ZSC Converter";
constexpr const char* kProbeClass = "ConverterTestProbe";
constexpr UINT kProbeMessage = WM_APP + 1;
// Posts the probe may make while no conversion runs, so a test that never
// converts does not keep the dialog busy for ever.
constexpr int kIdlePostsAllowed = 4;

struct ProbeState {
  HWND dialog = nullptr;
  HWND window = nullptr;
  OnPump onPump;
  int idlePosts = 0;
  std::vector<PumpSight> sights;
};

ProbeState probe;

void PostProbe() { PostMessageA(probe.window, kProbeMessage, 0, 0); }

// Each of its messages is taken by one pump of the entity loop; it posts the
// next one, so there is always exactly one waiting.
void OnProbeMessage() {
  if (!converter::Converting) {
    if (++probe.idlePosts <= kIdlePostsAllowed) PostProbe();
    return;
  }
  probe.sights.push_back({dxf::PrimitiveCount, EnabledControls(probe.dialog), FieldText(probe.dialog, converter::kProgressLine)});
  if (!probe.onPump || probe.onPump(probe.dialog, probe.sights.back())) PostProbe();
}

LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbeMessage) {
    OnProbeMessage();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void DialogTest::SetUp() {
  platform::testing::Reset();
  converter::ResetProgramState();
  probe = ProbeState{};
  std::string pattern = (std::filesystem::temp_directory_path() / "tessary-dialog-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  std::filesystem::create_directories(Path("config/orvo"));
  setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
}

void DialogTest::TearDown() {
  platform::testing::Reset();
  converter::ResetProgramState();
  probe = ProbeState{};
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

int DialogTest::Start(const std::vector<std::string>& arguments, const std::vector<Action>& actions) {
  for (const Action& action : actions) {
    platform::testing::WhenIdle([action] {
      HWND dialog = platform::testing::FindDialog(kCaption);
      ASSERT_NE(dialog, nullptr) << "the dialog is not open";
      action(dialog);
    });
  }
  bool stillOpen = false;
  platform::testing::WhenIdle([&stillOpen] {
    stillOpen = true;
    if (HWND dialog = platform::testing::FindDialog(kCaption)) PressExit(dialog);
  });
  const int status = converter::TessaryMain(platform::ProgramInstance(), arguments);
  EXPECT_EQ(platform::testing::PendingIdleActions(), stillOpen ? 0 : 1) << "the dialog ended before its last action";
  EXPECT_FALSE(stillOpen) << "the dialog stayed open after its last action";
  return status;
}

std::string DialogTest::Path(const std::string& name) const { return directory_ + "/" + name; }

std::string DialogTest::Write(const std::string& name, const std::string& text) const {
  std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
  std::ofstream(Path(name), std::ios::binary) << text;
  return Path(name);
}

std::string DialogTest::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void DialogTest::WriteSettings(const std::string& text) const { Write("config/orvo/orvo.ini", text); }

void DialogTest::WatchConversion(HWND dialog, OnPump onPump) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ProbeProc;
  windowClass.hInstance = platform::ProgramInstance();
  windowClass.lpszClassName = kProbeClass;
  RegisterClassA(&windowClass);
  probe.dialog = dialog;
  probe.onPump = std::move(onPump);
  probe.window = CreateWindowExA(0, kProbeClass, "", WS_CHILD, 0, 0, 0, 0, dialog, nullptr,
                                 platform::ProgramInstance(), nullptr);
  ASSERT_NE(probe.window, nullptr);
  PostProbe();
}

const std::vector<PumpSight>& DialogTest::Sights() const { return probe.sights; }

std::vector<int> AllControls() {
  using namespace converter;
  return {kExitButton,  kConvertButton,    kSourceField, kSourceFindButton,
          kOutputField, kOutputFindButton, kScaleField,  kCancelButton};
}

std::vector<int> EnabledControls(HWND dialog) {
  std::vector<int> enabled;
  for (int id : AllControls())
    if (IsWindowEnabled(GetDlgItem(dialog, id))) enabled.push_back(id);
  return enabled;
}

std::vector<int> IdleControls() {
  std::vector<int> idle;
  for (int id : AllControls())
    if (id != converter::kCancelButton) idle.push_back(id);
  return idle;
}

std::string FieldText(HWND dialog, int id) { return platform::testing::WindowText(GetDlgItem(dialog, id)); }

void PressExit(HWND dialog) { EXPECT_TRUE(platform::testing::PressButton(dialog, converter::kExitButton)); }

std::string LinesDrawing(int count) {
  orvo::testing::DxfBuilder entities;
  for (int n = 0; n < count; ++n) entities.Entity("LINE").Group(8, "0").Point(10, n, 0, 0).Point(11, n, 1, 0);
  return orvo::testing::Drawing(entities);
}

int CountPrimitives(const std::string& script, const std::string& kind) {
  int count = 0;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);)
    if (line == kind) ++count;
  return count;
}

}  // namespace converter_tests
