// Converts arbitrary bytes as a DXF drawing. The first byte picks the scale,
// so zero, negative and huge factors are reached too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dxf/conversion.h"
#include "dxf/converters.h"
#include "dxf/convert_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Nearly every input ends inside a value; the note about it is noise here.
  dxf::SetDiagnosticStream(nullptr);
  // A few bytes of nested blocks can ask for billions of primitives; a
  // fuzzed input may write this many, whatever it asks.
  dxf::SetInsertPrimitiveLimit(20000, 100000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kScales[] = {"1", "0.05", "0", "-2.5", "1e300", "1e-300", "abc", "3"};
  const char* scale = "1";
  if (size > 0) {
    scale = kScales[data[0] % (sizeof kScales / sizeof kScales[0])];
    ++data;
    --size;
  }
  std::string output;
  dxf::ConvertBuffer(std::string_view(reinterpret_cast<const char*>(data), size), &output, scale);
  return 0;
}
