// Menu "VistrelMenu". There is no accelerator table: "Alt+F4" in the Exit
// text is the platform's close key.
#include "viewer/identifiers.h"
#include "viewer/resources/resources.h"

namespace {

using platform::MenuTemplateItem;

constexpr MenuTemplateItem kSeparator{1, nullptr, 0, MF_SEPARATOR};

// The order of the rows gives the structure: a row whose first field is 0 opens a popup, and the
// rows with 1 that follow are its items. UpdateMenus greys File, Options and Help by position in
// the bar, so moving or inserting a popup row shifts what those positions mean.
constexpr MenuTemplateItem kMenu[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&Open...", CmdOpen, 0},
    kSeparator,
    {1, "E&xit\tAlt+F4", CmdExit, 0},
    {0, "&List", 0, MF_POPUP},
    {1, "&Add...", CmdAdd, 0},
    {1, "&List...", CmdList, 0},
    {1, "&Clear", CmdClear, 0},
    {1, "&Save...", CmdSave, 0},
    kSeparator,
    {1, "&Run", CmdRun, 0},
    {1, "S&top", CmdStop, 0},
    {1, "C&ontinue", CmdContinue, 0},
    {0, "&Options", 0, MF_POPUP},
    {1, "&Display...", CmdDisplay, 0},
    {1, "&Window...", CmdWindow, 0},
    {1, "&Information", CmdInformation, 0},
    {0, "&Help", 0, MF_POPUP},
    {1, "&Index", CmdIndex, 0},
    kSeparator,
    {1, "&About...", CmdAbout, 0},
};

}  // namespace

// The span points at the constant table, so it stays valid for the whole run.
std::span<const MenuTemplateItem> VistrelMenuItems() { return kMenu; }

bool RegisterVistrelMenu() { return platform::RegisterMenuResource(kMenuName, kMenu); }
