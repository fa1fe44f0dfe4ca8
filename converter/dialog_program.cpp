#include "converter/dialog_program.h"

#include <unistd.h>

#include <cstdio>

#include "converter/batch_run.h"
#include "converter/converter_dialog.h"
#include "converter/dialog_resource.h"
#include "converter/identifiers.h"
#include "converter/program_state.h"
#include "converter/status_lines.h"

namespace converter {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitCancelled = 130;

void TakeArguments(const std::vector<std::string>& arguments) {
  ArgumentCount = static_cast<int>(arguments.size());
  SourcePath = arguments.size() >= 1 ? arguments[0] : std::string();
  OutputPath = arguments.size() >= 2 ? arguments[1] : std::string();
  ScaleText = arguments.size() >= 3 ? arguments[2] : std::string(kDefaultScaleText);
}

// A start that converted at once tells scripts how it went; the user of the
// dialog has read that in the status lines already.
int ExitStatus() {
  if (ArgumentCount != 3) return 0;
  switch (LastOutcome) {
    case ConversionOutcome::Converted: return 0;
    case ConversionOutcome::Cancelled: return kExitCancelled;
    default: return kExitFailed;
  }
}

// Someone who started the conversion from a terminal reads how it ended
// there too, as after a batch run.
void TellTerminal() {
  if (ArgumentCount != 3 || isatty(STDOUT_FILENO) != 1) return;
  if (LastOutcome == ConversionOutcome::Failed) {
    PrintFailure(stderr);
  } else if (LastOutcome != ConversionOutcome::NotRun) {
    std::printf("%s\n", FinalProgressText());
    std::fflush(stdout);
  }
}

}  // namespace

int TessaryMain(HINSTANCE instance, const std::vector<std::string>& arguments) {
  TakeArguments(arguments);
  LastOutcome = ConversionOutcome::NotRun;
  const bool registered = RegisterConverterDialog();
  const INT_PTR ended =
      registered ? DialogBoxParamA(instance, kConverterDialogName, nullptr, ConverterDialog, 0) : -1;
  UnbindStatusLines();
  ConverterWindow = nullptr;
  if (ended == -1) {
    std::fputs("tessary: the converter window could not be opened\n", stderr);
    return kExitFailed;
  }
  TellTerminal();
  return ExitStatus();
}

}  // namespace converter
