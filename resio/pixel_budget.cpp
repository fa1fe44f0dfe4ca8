#include "resio/pixel_budget.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel.h"

namespace {

LoadRefusal lastRefusal;

bool ParseCount(const char* text, char** end, std::uint64_t* value) {
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  *value = std::strtoull(text, end, 10);
  return errno == 0;
}

// The square root, when the budget is a square: shown as width x height.
std::uint64_t Side(std::uint64_t pixels) {
  auto side = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(pixels)));
  for (std::uint64_t s = side > 0 ? side - 1 : 0; s <= side + 1 && s <= 0xFFFFFFFFull; ++s)
    if (s * s == pixels) return s;
  return 0;
}

}  // namespace

std::uint64_t ParseMaxPixels(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  char* end = nullptr;
  std::uint64_t first = 0;
  if (!ParseCount(text, &end, &first)) return kDefaultMaxPixels;
  std::uint64_t pixels = first;
  if (*end == 'x' || *end == 'X' || *end == '*') {
    std::uint64_t second = 0;
    if (!ParseCount(end + 1, &end, &second)) return kDefaultMaxPixels;
    if (second != 0 && first > UINT64_MAX / second) return UINT64_MAX;
    pixels = first * second;
  }
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' && pixels != 0 ? pixels : kDefaultMaxPixels;
}

std::uint64_t MaxPixelsSetting() {
  char text[64];
  GetPrivateProfileStringA("Options", "MaxPixels", "", text, sizeof text, "vistrel.ini");
  return ParseMaxPixels(text);
}

SizeRefusal CheckPictureSize(const PictureHeader& header, std::uint64_t maxPixels) {
  SizeRefusal reason = SizeRefusal::None;
  auto width = static_cast<std::uint64_t>(header.width);
  auto height = static_cast<std::uint64_t>(header.height);
  if (header.width <= 0 || header.height <= 0)
    reason = SizeRefusal::Empty;
  else if (width > maxPixels / height)
    reason = SizeRefusal::TooLarge;
  if (reason != SizeRefusal::None) lastRefusal = LoadRefusal{reason, header, maxPixels};
  return reason;
}

const LoadRefusal& LastLoadRefusal() { return lastRefusal; }

void ClearLoadRefusal() { lastRefusal = LoadRefusal{}; }

std::string DescribeLoadRefusal(const LoadRefusal& refusal) {
  char text[200];
  const auto width = static_cast<long long>(refusal.header.width);
  const auto height = static_cast<long long>(refusal.header.height);
  switch (refusal.reason) {
    case SizeRefusal::Empty:
      std::snprintf(text, sizeof text, "the picture is %lldx%lld pixels: it has no pixels to show", width, height);
      return text;
    case SizeRefusal::TooLarge: {
      char limit[64];
      std::uint64_t side = Side(refusal.maxPixels);
      if (side != 0)
        std::snprintf(limit, sizeof limit, "%" PRIu64 "x%" PRIu64 " pixels", side, side);
      else
        std::snprintf(limit, sizeof limit, "%" PRIu64 " pixels", refusal.maxPixels);
      std::snprintf(text, sizeof text,
                    "the picture is %lldx%lld pixels, more than the limit of %s (MaxPixels in vistrel.ini)", width,
                    height, limit);
      return text;
    }
    case SizeRefusal::None: break;
  }
  return {};
}
