// Little-endian TIFF: recognised, so that such a file counts as a picture,
// and refused. Motorola-order TIFF is not recognised.
#include <cstdint>
#include <cstring>

#include "exec/errors.h"
#include "resio/raise.h"
#include "resio/readers.h"

int ProbeTiff(std::FILE* file) {
  std::uint8_t head[4];
  static constexpr std::uint8_t kIntelTiff[4] = {0x49, 0x49, 0x2A, 0x00};  // "II", 42
  return ReadFileStart(file, head, sizeof head) && std::memcmp(head, kIntelTiff, 4) == 0;
}

int RefuseTiff(std::FILE* /*file*/, Picture* /*picture*/) { return Raise("resio/LOADTIFF", 31, ErrUnsupported); }
