#include "resio/byterun1.h"

#include <cstring>

int UnpackRow(const std::uint8_t** from, std::uint8_t** to, int available, int rowBytes) {
  const std::uint8_t* in = *from;
  std::uint8_t* out = *to;
  int inLeft = available;
  int outLeft = rowBytes;
  int result = 0;
  while (outLeft > 0) {
    if (inLeft < 1) {
      result = 1;
      break;
    }
    auto control = static_cast<std::int8_t>(*in++);
    --inLeft;
    if (control >= 0) {
      int n = control + 1;
      if (n > inLeft || n > outLeft) {
        result = 1;
        break;
      }
      std::memcpy(out, in, static_cast<std::size_t>(n));
      in += n;
      inLeft -= n;
      out += n;
      outLeft -= n;
    } else if (control != -128) {
      int n = 1 - control;
      if (inLeft < 1 || n > outLeft) {
        result = 1;
        break;
      }
      std::memset(out, *in++, static_cast<std::size_t>(n));
      --inLeft;
      out += n;
      outLeft -= n;
    }
  }
  *from = in;
  *to = out;
  return result;
}
