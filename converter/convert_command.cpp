#include "converter/convert_command.h"

#include <string>

#include "converter/identifiers.h"
#include "converter/program_state.h"
#include "converter/status_lines.h"
#include "dxf/conversion.h"
#include "dxf/convert_file.h"

namespace converter {
namespace {

// Everything the user may touch while no conversion runs; Cancel is the
// opposite.
constexpr int kIdleControls[] = {kConvertButton,    kExitButton,       kSourceField, kOutputField,
                                 kScaleField,       kSourceFindButton, kOutputFindButton};

void EnableIdleControls(HWND dialog, BOOL enable) {
  for (int id : kIdleControls) EnableWindow(GetDlgItem(dialog, id), enable);
  EnableWindow(GetDlgItem(dialog, kCancelButton), !enable);
}

// The whole text, however long: a cut path would name another file.
std::string FieldText(HWND dialog, int id) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(GetDlgItem(dialog, id))) + 1, '\0');
  const UINT length = GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size()));
  text.resize(length);
  return text;
}

ConversionOutcome OutcomeOf(int result) {
  if (result != 0) return ConversionOutcome::Failed;
  return dxf::CancelFlag ? ConversionOutcome::Cancelled : ConversionOutcome::Converted;
}

}  // namespace

void RunConvertCommand(HWND dialog) {
  Converting = true;
  EnableIdleControls(dialog, FALSE);
  ClearStatusLines();
  dxf::CancelFlag = 0;

  SourcePath = FieldText(dialog, kSourceField);
  OutputPath = FieldText(dialog, kOutputField);
  ScaleText = FieldText(dialog, kScaleField);
  // The status lines already tell the user how it ended.
  LastOutcome = OutcomeOf(dxf::ConvertFile(SourcePath.c_str(), OutputPath.c_str(), ScaleText.c_str()));
  FlushStatusLines();

  EnableIdleControls(dialog, TRUE);
  Converting = false;
  if (ArgumentCount == 3) PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED), 0);
}

}  // namespace converter
