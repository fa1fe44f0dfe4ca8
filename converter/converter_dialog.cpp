#include "converter/converter_dialog.h"

#include <string>

#include "converter/choose_file.h"
#include "converter/convert_command.h"
#include "converter/identifiers.h"
#include "converter/program_state.h"
#include "converter/status_lines.h"
#include "dxf/conversion.h"
#include "dxf/status.h"

namespace converter {
namespace {

INT_PTR Initialise(HWND dialog) {
  ConverterWindow = dialog;
  BindStatusLines();
  SetDlgItemTextA(dialog, kOutputField, OutputPath.c_str());
  SetDlgItemTextA(dialog, kSourceField, SourcePath.c_str());
  SetDlgItemTextA(dialog, kScaleField, ScaleText.c_str());
  EnableWindow(GetDlgItem(dialog, kCancelButton), FALSE);
  if (ArgumentCount == 3) PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kConvertButton, BN_CLICKED), 0);
  return TRUE;
}

INT_PTR Exit(HWND dialog) {
  EndDialog(dialog, 1);
  return TRUE;
}

INT_PTR Convert(HWND dialog) {
  RunConvertCommand(dialog);
  return TRUE;
}

// A Find opens where the previous choice was made and puts the full path of
// the file chosen into the field. Both ask for an existing file: a new output
// name is typed into its field.
INT_PTR Find(HWND dialog, std::string* directory, int field) {
  std::string name;
  if (ChooseFile(dialog, directory, &name, "", kChooseExisting)) {
    SetDlgItemTextA(dialog, field, name.c_str());
    return FALSE;
  }
  dxf::ShowStatus("Cancelled");
  return TRUE;
}

INT_PTR FindSource(HWND dialog) { return Find(dialog, &SourcePath, kSourceField); }
INT_PTR FindOutput(HWND dialog) { return Find(dialog, &OutputPath, kOutputField); }

INT_PTR Cancel(HWND) {
  dxf::CancelFlag = 1;
  return TRUE;
}

struct Command {
  int id;
  INT_PTR (*run)(HWND dialog);
  bool whileConverting;  // reachable through the pump during a conversion
};

constexpr Command kCommands[] = {
    {kExitButton, Exit, false},
    {kConvertButton, Convert, false},
    {kSourceFindButton, FindSource, false},
    {kOutputFindButton, FindOutput, false},
    {kCancelButton, Cancel, true},
};

// Any other command, Escape's IDCANCEL among them, does nothing: the dialog
// is left through Exit only.
INT_PTR RunCommand(HWND dialog, int id) {
  for (const Command& command : kCommands) {
    if (command.id != id) continue;
    // Only Cancel is live while converting; a command posted meanwhile must
    // not start a second conversion inside the first.
    if (Converting && !command.whileConverting) return FALSE;
    return command.run(dialog);
  }
  return FALSE;
}

}  // namespace

INT_PTR ConverterDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return Initialise(dialog);
    case WM_COMMAND: return RunCommand(dialog, LOWORD(wParam));
    default: return FALSE;
  }
}

}  // namespace converter
