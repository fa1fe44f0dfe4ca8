// The program's resources: menu "VistrelMenu", icon "ICO_VISTREL" and
// dialogs 100 to 500, handed to the platform at start-up.
#pragma once

#include <span>

#include "platform/resources.h"

// False when the platform refused one of them.
bool RegisterVistrelResources();

bool RegisterVistrelMenu();
bool RegisterVistrelDialogs();
bool RegisterVistrelIcon();

// The templates, for tests that compare them with what the dialogs show.
std::span<const platform::MenuTemplateItem> VistrelMenuItems();
const platform::DialogTemplate* VistrelDialogTemplate(int number);
