#include "dxf/number_text.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>

namespace dxf {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading white space and an optional sign; true when the sign was '-'.
bool SkipSpaceAndSign(const char*& p, const char* end) {
  while (p < end && IsSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  return negative;
}

}  // namespace

int ParseInt(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  const bool negative = SkipSpaceAndSign(p, end);
  long long value = 0;
  for (; p < end && IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

double ParseFloat(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  const bool negative = SkipSpaceAndSign(p, end);
  // A number starts with a digit, or with a point and a digit; this keeps out
  // a second sign, "inf" and "nan", which from_chars would take.
  const bool starts = p < end && (IsDigit(*p) || (*p == '.' && p + 1 < end && IsDigit(p[1])));
  if (!starts) return 0.0;
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(p, end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow gives infinity and underflow zero, as strtod does.
    const std::string copy(p, r.ptr);
    value = std::strtod(copy.c_str(), nullptr);
  } else if (r.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

char* FormatG(char* out, double value) {
  return std::to_chars(out, out + kNumberTextSize, value, std::chars_format::general, 6).ptr;
}

char* FormatInt(char* out, int value) { return std::to_chars(out, out + kNumberTextSize, value).ptr; }

}  // namespace dxf
