#include "converter/dialog_resource.h"

#include "converter/identifiers.h"

namespace converter {
namespace {

using platform::DialogControlTemplate;
using platform::DialogTemplate;

constexpr int kNoId = -1;

constexpr DWORD kLabel = SS_LEFT;
// Status texts show file names as they are: an '&' in them is no mnemonic.
constexpr DWORD kStatus = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kField = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;

constexpr DialogControlTemplate kControls[] = {
    {"STATIC", "&DXF Source", kNoId, kLabel, 5, 3, 40, 12},
    {"EDIT", "", kSourceField, kField, 45, 3, 115, 12},
    {"BUTTON", "Find", kSourceFindButton, kButton, 160, 3, 25, 12},
    {"STATIC", "&ZSC Output File", kNoId, kLabel, 5, 15, 40, 24},
    {"EDIT", "", kOutputField, kField, 45, 15, 115, 12},
    {"BUTTON", "Find", kOutputFindButton, kButton, 160, 15, 25, 12},
    {"STATIC", "&Scale", kNoId, kLabel, 5, 42, 40, 12},
    {"EDIT", "", kScaleField, kField, 45, 42, 30, 12},
    {"STATIC", "", kStatusLine, kStatus, 5, 63, 180, 12},
    {"STATIC", "", kProgressLine, kStatus, 5, 75, 180, 12},
    {"BUTTON", "&Convert", kConvertButton, kDefaultButton, 3, 93, 36, 15},
    {"BUTTON", "Cancel", kCancelButton, kButton, 74, 93, 36, 15},
    {"BUTTON", "&Exit", kExitButton, kButton, 150, 93, 36, 15},
};

// No system menu, so no close box: the dialog is left through Exit only.
constexpr DialogTemplate kDialog{WS_VISIBLE | WS_CAPTION, 0, 50, 50, 190, 111, "DXF to ZSC Converter", nullptr, 0,
                                 kControls};

}  // namespace

const DialogTemplate& ConverterDialogTemplate() { return kDialog; }

bool RegisterConverterDialog() { return platform::RegisterDialogResource(kConverterDialogName, kDialog); }

}  // namespace converter
