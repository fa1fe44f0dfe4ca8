// What the converter program keeps while its dialog runs: the three texts the
// user edits, the dialog itself and how the program was started.
#pragma once

#include <string>

#include "platform/user.h"

namespace converter {

// Each is set from the command line, read back from its field at every
// Convert, and (the two paths) replaced by the directory of a file chosen
// with Find, where the next Find opens.
extern std::string SourcePath;
extern std::string OutputPath;
extern std::string ScaleText;

// The dialog, kept at its initialisation for the status lines and the pump.
extern HWND ConverterWindow;
// Command-line arguments given; three convert at once and close.
extern int ArgumentCount;
// A conversion runs (inside the Convert command).
extern bool Converting;

enum class ConversionOutcome { NotRun, Converted, Cancelled, Failed };
extern ConversionOutcome LastOutcome;

inline constexpr const char* kDefaultScaleText = "0.05";

// Everything back as before the first start.
void ResetProgramState();

}  // namespace converter
