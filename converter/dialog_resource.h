// The converter's dialog template, as its resource script would hold it.
#pragma once

#include "platform/resources.h"

namespace converter {

const platform::DialogTemplate& ConverterDialogTemplate();
// Makes DLG_TESSARY known to DialogBoxParamA.
bool RegisterConverterDialog();

}  // namespace converter
