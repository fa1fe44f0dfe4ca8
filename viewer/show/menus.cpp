/*
 * Derives one of three states from Running and the file list and applies that state's column of a
 * constant table to the menu. Nothing is remembered between calls, so UpdateMenus has to be called
 * again after a change to either.
 */
#include "viewer/show/menus.h"

#include "platform/user.h"
#include "viewer/file_list/entries.h"
#include "viewer/identifiers.h"
#include "viewer/state.h"

namespace {

// Each value is a column of ItemRule::enabled, and kStateCount, kept last, gives their number.
enum ShowState { kEmpty, kFilled, kRunning, kStateCount };

struct ItemRule {
  UINT item;
  UINT by;  // MF_BYCOMMAND or MF_BYPOSITION
  bool enabled[kStateCount];
};

constexpr ItemRule kRules[] = {
    // item                by              empty  filled running
    {CmdAdd, MF_BYCOMMAND, {true, true, false}},
    {CmdList, MF_BYCOMMAND, {false, true, false}},
    {CmdClear, MF_BYCOMMAND, {false, true, false}},
    {CmdSave, MF_BYCOMMAND, {false, true, false}},
    {CmdRun, MF_BYCOMMAND, {false, true, false}},
    {CmdStop, MF_BYCOMMAND, {false, false, true}},
    {CmdContinue, MF_BYCOMMAND, {false, false, false}},
    {kFilePopup, MF_BYPOSITION, {true, true, false}},
    {kOptionsPopup, MF_BYPOSITION, {true, true, false}},
    {kHelpPopup, MF_BYPOSITION, {true, true, false}},
};

ShowState CurrentShowState() {
  if (Running) return kRunning;
  return FileListEmpty() ? kEmpty : kFilled;
}

}  // namespace

void UpdateMenus(HWND window) {
  if (window == nullptr) return;
  // A window without a menu is left alone.
  HMENU menu = GetMenu(window);
  if (menu == nullptr) return;
  ShowState state = CurrentShowState();
  for (const ItemRule& rule : kRules)
    EnableMenuItem(menu, rule.item, rule.by | (rule.enabled[state] ? MF_ENABLED : MF_GRAYED));
  DrawMenuBar(window);
}
