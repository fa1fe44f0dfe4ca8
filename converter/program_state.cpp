#include "converter/program_state.h"

namespace converter {

std::string SourcePath;
std::string OutputPath;
std::string ScaleText = kDefaultScaleText;
HWND ConverterWindow = nullptr;
int ArgumentCount = 0;
bool Converting = false;
ConversionOutcome LastOutcome = ConversionOutcome::NotRun;

void ResetProgramState() {
  SourcePath.clear();
  OutputPath.clear();
  ScaleText = kDefaultScaleText;
  ConverterWindow = nullptr;
  ArgumentCount = 0;
  Converting = false;
  LastOutcome = ConversionOutcome::NotRun;
}

}  // namespace converter
