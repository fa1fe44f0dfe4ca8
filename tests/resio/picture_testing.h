// What the picture-reader tests share: loading fixtures, watching the error
// channel, reading pixels, and scratch directories.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exec/channel_hooks.h"
#include "resio/load_picture.h"
#include "tests/support/picture_bytes.h"

namespace picture_testing {

using fixtures::Bytes;
using fixtures::Rgb;

struct PictureDeleter {
  void operator()(Picture* picture) const { FreePicture(picture); }
};
using PicturePtr = std::unique_ptr<Picture, PictureDeleter>;

struct Loaded {
  PicturePtr picture;
  std::int32_t status = 0;
};

// Recognises and reads the bytes as a file (through a temporary stream).
Loaded LoadBytes(const Bytes& bytes);

// Collects what is raised on the error channel while it lives.
class RaisedErrors {
 public:
  RaisedErrors();
  ~RaisedErrors();
  RaisedErrors(const RaisedErrors&) = delete;
  RaisedErrors& operator=(const RaisedErrors&) = delete;

  const std::vector<RaisedError>& all() const { return errors_; }
  // "path line code" of each, for readable comparisons.
  std::vector<std::string> Places() const;

 private:
  std::vector<RaisedError> errors_;
};

std::string Place(const char* path, int line, int code);

struct Pixel {
  Rgb rgb;
  int result;
};
Pixel ReadAt(const Picture& picture, int x, int y);
// Every pixel through the pixel function, top row first.
std::vector<Rgb> ReadAll(const Picture& picture);

// A fresh directory, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Join(const std::string& relative) const { return path_ + "/" + relative; }
  // Creates the file (and its directories) below the scratch directory.
  std::string Write(const std::string& relative, const Bytes& bytes) const;
  std::string MakeDir(const std::string& relative) const;

 private:
  std::string path_;
};

Bytes ReadFileBytes(const std::string& path);

// Runs `body` once per allocation the load makes, failing that allocation,
// and once more with none failing; reports how many allocations there were.
int ForEachFailingAllocation(const Bytes& file, const std::function<void(int nth, Loaded& loaded)>& check);

}  // namespace picture_testing
