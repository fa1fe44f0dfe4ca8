// The state of the one conversion that runs at a time, and the line-level
// reading of the DXF input shared by the entity converters.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dxf/block_index.h"
#include "dxf/block_recordings.h"
#include "dxf/output_stream.h"
#include "dxf/source_stream.h"

namespace dxf {

// Everything one conversion reads, writes and keeps, in one record (one
// conversion runs at a time); the names below are its parts.
struct ConversionState {
  SourceStream source;
  OutputStream output;
  // The line read last, without its terminator.
  std::string_view line;
  // Multiplier of every coordinate, length and thickness read from the file.
  double scale = 0.05;
  // Set to 1 (by the pump's owner) to stop the entity loop before the next entity.
  int cancel = 0;
  // Entities handled by the entity loop in this conversion.
  int primitiveCount = 0;
  // 1 while a block is expanded: primitives then end without "DROP".
  int blockMode = 0;
  // Primitives written since the last reset; one transform follows each.
  int blockPrimitiveCount = 0;
  // Where each block is defined, and what expanding some of them wrote.
  BlockIndex blocks;
  BlockRecordings recordings;
  InsertNesting nesting;
  // Entities without a converter, by kind, in the order first met.
  std::vector<std::pair<std::string, int>> skipped;
  // The text of a drawing read through a translation (binary, CR line ends).
  std::string translated;
};
extern ConversionState Conversion;

inline SourceStream& SourceFile = Conversion.source;
inline OutputStream& OutputFile = Conversion.output;
inline std::string_view& LineBuffer = Conversion.line;
inline double& ScaleFactor = Conversion.scale;
inline int& CancelFlag = Conversion.cancel;
inline int& PrimitiveCount = Conversion.primitiveCount;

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
