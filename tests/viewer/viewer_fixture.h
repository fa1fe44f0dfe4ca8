// A fresh program state, a private directory for files and settings, and
// helpers to make pictures and list files and to read what the program did.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/picture_bytes.h"

namespace viewer_tests {

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  const std::string& Directory() const { return directory_; }
  std::string WriteFile(const std::string& name, const std::string& contents) const;
  std::string WriteBytes(const std::string& name, const fixtures::Bytes& bytes) const;
  // A 24-bit BMP of one colour.
  std::string WritePicture(const std::string& name, int width, int height, fixtures::Rgb colour = {200, 40, 10}) const;
  std::string ReadFile(const std::string& path) const;

  static std::vector<std::string> EntryNames();
  static std::vector<std::string> BoxTexts();

 private:
  std::string directory_;
};

}  // namespace viewer_tests
