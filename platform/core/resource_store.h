// The program's registered resources, as the core reads them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/backend_seam.h"  // StoredIcon, FindIconResource, IconOfHandle
#include "platform/resources.h"

namespace platform::detail {

// "#100" for numbered names, the name in upper case otherwise; empty for none.
std::string ResourceKey(LPCSTR name);

struct StoredControl {
  std::string className;
  std::string text;
  int id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

struct StoredDialog {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  std::string caption;
  std::vector<StoredControl> controls;
};

const std::vector<MenuTemplateItem>* FindMenuResource(LPCSTR name);
const StoredDialog* FindDialogResource(LPCSTR name);

}  // namespace platform::detail
