#include "dxf/skipped_kinds.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "dxf/conversion.h"
#include "dxf/status.h"

namespace dxf {

void CountSkipped(std::string_view kind) {
  auto& kinds = Conversion.skipped;
  for (auto& [name, count] : kinds) {
    if (name == kind) {
      ++count;
      return;
    }
  }
  // A hostile file may name a million kinds: the rest count as one.
  constexpr std::size_t kKinds = 64;
  if (kinds.size() >= kKinds) kind = "other";
  for (auto& [name, count] : kinds) {
    if (name == kind) {
      ++count;
      return;
    }
  }
  kinds.emplace_back(std::string(kind.substr(0, 40)), 1);
}

void ForgetSkipped() { Conversion.skipped.clear(); }

void ShowSkipped() {
  const auto& kinds = Conversion.skipped;
  if (kinds.empty()) return;
  // Most first, ties in the order met (a sort that needs no spare memory).
  std::vector<std::size_t> order(kinds.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    const auto& k = Conversion.skipped;
    return k[a].second != k[b].second ? k[a].second > k[b].second : a < b;
  });
  std::string text = "skipped:";
  for (std::size_t i = 0; i < order.size(); ++i) {
    text += i == 0 ? " " : ", ";
    text += std::to_string(kinds[order[i]].second) + " " + kinds[order[i]].first;
  }
  ShowStatus("%s", text.c_str());
}

}  // namespace dxf
