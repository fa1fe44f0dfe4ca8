// The state of the one conversion that runs at a time, and the line-level
// reading of the DXF input shared by the entity converters.
#pragma once

#include <cstdio>
#include <cstring>
#include <string_view>

#include "dxf/output_stream.h"
#include "dxf/source_stream.h"

namespace dxf {

extern SourceStream SourceFile;
extern OutputStream OutputFile;
// The line read last, without its terminator.
extern std::string_view LineBuffer;
// Multiplier of every coordinate, length and thickness read from the file.
extern double ScaleFactor;
// Set to 1 (by the pump's owner) to stop the entity loop before the next entity.
extern int CancelFlag;
// Entities handled by the entity loop in this conversion.
extern int PrimitiveCount;

// 0 when a line was read into LineBuffer; -1 at end of input.
int ReadLine();
// Leading white space and every trailing character that is not an ASCII
// letter or digit removed.
std::string_view TrimLine(std::string_view text);
// Reads on (from the start when rewind is 1) to the first line that, trimmed,
// equals name and follows a line equal to previous (any line when previous is
// null). 0 when found, the stream then just after it; -1 at end of input.
int FindLine(int rewind, std::string_view name, const char* previous);
// The next line as an integer; -1 at end of input.
int GetInt();
// The next line as a double; -1.0 at end of input.
double GetFloat();
// GetFloat times ScaleFactor.
double GetScaled();
// Reads group pairs up to the next group code 0.
void SkipEntity();
// Reads a value line whose value is not used (GetInt or GetScaled without
// looking at the result).
inline void SkipValue() { ReadLine(); }
// Whether the line read last begins with keyword (untrimmed, case-sensitive).
// Inline so that the comparison with a literal keyword becomes a few word
// compares.
inline bool LineStartsWith(std::string_view keyword) {
  return LineBuffer.size() >= keyword.size() && std::memcmp(LineBuffer.data(), keyword.data(), keyword.size()) == 0;
}

}  // namespace dxf

namespace dxf {

// Where GetFloat's end-of-input note goes: the standard error stream unless
// changed; null keeps it quiet (the fuzz target, which reads past the end on
// nearly every input).
void SetDiagnosticStream(std::FILE* stream);

// Reads a group-code line into *code. False at end of input.
bool ReadGroupCode(int* code);

}  // namespace dxf
