#include "dxf/skipped_kinds.h"

#include <algorithm>
#include <string>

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
  auto kinds = Conversion.skipped;
  if (kinds.empty()) return;
  std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text = "skipped:";
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    text += i == 0 ? " " : ", ";
    text += std::to_string(kinds[i].second) + " " + kinds[i].first;
  }
  ShowStatus("%s", text.c_str());
}

}  // namespace dxf
