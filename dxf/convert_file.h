// Converting one DXF drawing into a ZSC script.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

// Hands each entity of the ENTITIES section to its converter, pumping one
// message per entity and counting.
void ConvertEntities();
// 0 when the entity loop ran (also when it was cancelled); -1 when a file
// could not be opened, the ENTITIES section is missing or the output could
// not be written. The status lines tell which.
int ConvertFile(const char* source, const char* output, const char* scaleText);
// Why the last ConvertFile failed, for messages of the form "path: reason":
// the file concerned and the errno value, or the reason in words when it is
// the drawing itself (error 0). Empty after a conversion that succeeded.
struct ConversionFailure {
  std::string path;
  int error = 0;
  std::string reason;
};
const ConversionFailure& LastFailure();

// The same conversion from memory into memory, for tests and fuzzing.
int ConvertBuffer(std::string_view source, std::string* output, const char* scaleText);

// How far the entity loop has read: input bytes and the input's size.
struct ConversionProgress {
  long long done;
  long long total;
};
ConversionProgress CurrentProgress();

}  // namespace dxf
