/*
 * Feeds picture bytes to the reader through a temporary stream and turns pictures and raised
 * errors into plain values that tests can compare. Loads go through LoadBytes, which
 * ForEachFailingAllocation repeats with a different allocation failing each time. Colours come
 * from the picture's own pixel function by way of ReadAt. The error hook is one shared
 * registration, so a RaisedErrors has to be constructed before the load it watches.
 */
#include "tests/resio/picture_testing.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/testing.h"

namespace picture_testing {

namespace fs = std::filesystem;

Loaded LoadBytes(const Bytes& bytes) {
  Loaded loaded;
  std::FILE* file = std::tmpfile();
  // Without a temporary stream the picture is null but the status stays 0, unlike a refusal that
  // sets a status.
  if (file == nullptr) return loaded;
  if (!bytes.empty()) std::fwrite(bytes.data(), bytes.size(), 1, file);
  std::rewind(file);
  loaded.picture.reset(ReadPictureFile(file, &loaded.status));
  std::fclose(file);
  return loaded;
}

namespace {
void Collect(const RaisedError& error, void* context) {
  static_cast<std::vector<RaisedError>*>(context)->push_back(error);
}
}  // namespace

// The hook holds the address of errors_, so the object must stay where it is. The destructor
// clears the hook instead of restoring an earlier one, so two of these must not overlap.
RaisedErrors::RaisedErrors() { SetErrorHook(Collect, &errors_); }
RaisedErrors::~RaisedErrors() { SetErrorHook(nullptr, nullptr); }

std::vector<std::string> RaisedErrors::Places() const {
  std::vector<std::string> places;
  for (const RaisedError& e : errors_) places.push_back(Place(e.path.c_str(), e.line, e.code));
  return places;
}

std::string Place(const char* path, int line, int code) {
  return std::string(path) + " " + std::to_string(line) + " " + std::to_string(code);
}

Pixel ReadAt(const Picture& picture, int x, int y) {
  // The filler makes a colour byte that the pixel function leaves unwritten show up as 0xAA.
  std::uint8_t colour[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  int result = picture.ReadPixel(colour, &picture, x, y);
  return Pixel{Rgb{colour[0], colour[1], colour[2]}, result};
}

std::vector<Rgb> ReadAll(const Picture& picture) {
  std::vector<Rgb> all;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) all.push_back(ReadAt(picture, x, y).rgb);
  return all;
}

ScratchDir::ScratchDir() {
  std::string pattern = (fs::temp_directory_path() / "resio-test-XXXXXX").string();
  // mkdtemp puts the final name into pattern itself. On failure path_ stays empty, and the
  // destructor then removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string ScratchDir::Write(const std::string& relative, const Bytes& bytes) const {
  fs::path target = fs::path(path_) / relative;
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return target.string();
}

std::string ScratchDir::MakeDir(const std::string& relative) const {
  fs::path target = fs::path(path_) / relative;
  fs::create_directories(target);
  return target.string();
}

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int ForEachFailingAllocation(const Bytes& file, const std::function<void(int nth, Loaded& loaded)>& check) {
  namespace pt = platform::testing;
  // A load that makes 3 allocations is checked with nth 1, 2 and 3; the fourth round counts 3,
  // fewer than 4, so it is checked as 0 and 3 is returned.
  for (int nth = 1;; ++nth) {
    pt::ResetAllocationCounts();
    pt::FailAllocation(pt::AllocKind::Any, nth);
    Loaded loaded = LoadBytes(file);
    int made = pt::AllocationCount(pt::AllocKind::Any);
    // Comes before the check so that allocations made there can't fail.
    pt::StopFailingAllocations();
    if (made < nth) {  // nothing failed: every allocation has had its turn
      check(0, loaded);
      return made;
    }
    check(nth, loaded);
  }
}

}  // namespace picture_testing
