#include "dxf/source_forms.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace dxf {
namespace {

constexpr std::string_view kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

enum class ValueKind { Text, Double, Int16, Int32, Int64, Byte, Chunk };

ValueKind KindOf(int code) {
  if ((code >= 310 && code <= 319) || code == 1004) return ValueKind::Chunk;
  if (code >= 290 && code <= 299) return ValueKind::Byte;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
    return ValueKind::Int16;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 459) || code == 1071) return ValueKind::Int32;
  if (code >= 160 && code <= 169) return ValueKind::Int64;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueKind::Double;
  return ValueKind::Text;
}

template <class T>
T Little(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);  // the machines this runs on are little-endian
  return v;
}

bool BinaryToText(std::string_view in, std::string* out) {
  const auto* data = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t size = in.size();
  std::size_t i = kBinarySentinel.size();
  // Since R13 group codes take two bytes: the first group (0 SECTION) then
  // begins with two zero bytes.
  const bool wide = size > i + 1 && data[i] == 0 && data[i + 1] == 0;
  char number[64];
  while (i < size) {
    int code;
    if (wide) {
      if (i + 2 > size) return false;
      code = Little<std::uint16_t>(data + i);
      i += 2;
    } else if (data[i] == 255) {
      if (i + 3 > size) return false;
      code = Little<std::uint16_t>(data + i + 1);
      i += 3;
    } else {
      code = data[i++];
    }
    std::snprintf(number, sizeof number, "%3d\n", code);
    out->append(number);
    std::size_t need = 0;
    switch (KindOf(code)) {
      case ValueKind::Double: need = 8; break;
      case ValueKind::Int16: need = 2; break;
      case ValueKind::Int32: need = 4; break;
      case ValueKind::Int64: need = 8; break;
      case ValueKind::Byte: need = 1; break;
      case ValueKind::Chunk: need = 1; break;
      case ValueKind::Text: break;
    }
    if (i + need > size) return false;
    switch (KindOf(code)) {
      case ValueKind::Double: std::snprintf(number, sizeof number, "%.17g\n", Little<double>(data + i)); break;
      case ValueKind::Int16: std::snprintf(number, sizeof number, "%d\n", Little<std::int16_t>(data + i)); break;
      case ValueKind::Int32: std::snprintf(number, sizeof number, "%d\n", Little<std::int32_t>(data + i)); break;
      case ValueKind::Int64:
        std::snprintf(number, sizeof number, "%lld\n", static_cast<long long>(Little<std::int64_t>(data + i)));
        break;
      case ValueKind::Byte: std::snprintf(number, sizeof number, "%d\n", data[i]); break;
      case ValueKind::Chunk: {
        const std::size_t length = data[i];
        if (i + 1 + length > size) return false;
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (std::size_t k = 0; k < length; ++k) {
          out->push_back(kHex[data[i + 1 + k] >> 4]);
          out->push_back(kHex[data[i + 1 + k] & 15]);
        }
        out->push_back('\n');
        i += 1 + length;
        continue;
      }
      case ValueKind::Text: {
        const void* zero = std::memchr(data + i, 0, size - i);
        if (zero == nullptr) return false;
        const std::size_t end = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - data);
        // A line break inside a text would split it into two lines.
        for (std::size_t k = i; k < end; ++k) out->push_back(data[k] == '\n' || data[k] == '\r' ? ' ' : static_cast<char>(data[k]));
        out->push_back('\n');
        i = end + 1;
        continue;
      }
    }
    out->append(number);
    i += need;
  }
  return true;
}

}  // namespace

SourceForm DetectSourceForm(std::string_view head) {
  if (head.substr(0, kBinarySentinel.size()) == kBinarySentinel) return SourceForm::Binary;
  const std::size_t cr = head.find('\r');
  const std::size_t lf = head.find('\n');
  if (cr != std::string_view::npos && (lf == std::string_view::npos || lf > cr + 1) &&
      (cr + 1 < head.size() || lf == std::string_view::npos))
    return SourceForm::CarriageReturns;
  return SourceForm::Text;
}

bool TranslateSource(SourceForm form, std::string_view in, std::string* out) {
  out->clear();
  if (form == SourceForm::Binary) return BinaryToText(in, out);
  out->assign(in);
  if (form == SourceForm::CarriageReturns)
    for (char& c : *out)
      if (c == '\r') c = '\n';
  return true;
}

}  // namespace dxf
