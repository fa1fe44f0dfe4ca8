// The platform layer as the programs see it, grouped as the platform groups
// its services.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/gdi.h"
#include "platform/comdlg.h"
#include "platform/shell.h"
#include "platform/resources.h"
