// Collects what the drawing sends to the silent trace channel.
#pragma once

#include <string>
#include <vector>

#include "exec/channel_hooks.h"

namespace renio_test {

struct Traces {
  std::vector<std::string> texts;
  Traces() {
    SetTraceHook([](const char* text, void* self) { static_cast<Traces*>(self)->texts.push_back(text); }, this);
  }
  ~Traces() { SetTraceHook(nullptr, nullptr); }
  Traces(const Traces&) = delete;
  Traces& operator=(const Traces&) = delete;
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& t : texts) n += t == text;
    return n;
  }
  bool Has(const std::string& text) const { return Count(text) > 0; }
};

}  // namespace renio_test
