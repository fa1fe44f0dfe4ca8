// Runs conversions in memory and records what the status lines showed.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dxf/convert_file.h"
#include "dxf/conversion.h"
#include "dxf/status.h"

namespace dxf::testing {

class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() {
    const StatusSink sink = {this, &ConversionTest::OnStatus, &ConversionTest::OnProgress, &ConversionTest::OnPump};
    SetStatusSink(&sink);
    CancelFlag = 0;
    SetDiagnosticStream(nullptr);  // the end-of-input note has its own test
  }
  ~ConversionTest() override {
    SetStatusSink(nullptr);
    CancelFlag = 0;
    SetDiagnosticStream(stderr);
  }

  // Converts dxf with the scale text; the result code goes to result_.
  std::string Convert(const std::string& dxf, const char* scale = "1") {
    std::string zsc;
    status_.clear();
    progress_.clear();  // what an earlier conversion showed proves nothing
    result_ = ConvertBuffer(dxf, &zsc, scale);
    return zsc;
  }

  bool SawStatus(const std::string& text) const {
    for (const std::string& s : status_)
      if (s == text) return true;
    return false;
  }
  std::string LastStatus() const { return status_.empty() ? std::string() : status_.back(); }

  std::vector<std::string> status_;
  std::string progress_;
  int pumps_ = 0;
  int result_ = 0;
  std::function<void()> onPump_;

 private:
  static void OnStatus(void* self, const char* text) { static_cast<ConversionTest*>(self)->status_.push_back(text); }
  static void OnProgress(void* self, const char* text) { static_cast<ConversionTest*>(self)->progress_ = text; }
  static void OnPump(void* self) {
    auto* t = static_cast<ConversionTest*>(self);
    ++t->pumps_;
    if (t->onPump_) t->onPump_();
  }
};

// How often what stands in text (overlapping matches count).
inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The text with every "-0" number written as "0": the sign of a zero is the
// one difference the frames may make.
inline std::string WithoutNegativeZeros(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool startsNumber = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\n';
    const bool isZero = i + 1 < text.size() && text[i] == '-' && text[i + 1] == '0' &&
                        (i + 2 == text.size() || text[i + 2] == ' ' || text[i + 2] == '\n');
    if (startsNumber && isZero) continue;
    out += text[i];
  }
  return out;
}

}  // namespace dxf::testing
