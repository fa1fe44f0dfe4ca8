#include "resio/letter_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool SameIgnoringCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (y == '\0') return false;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return b[i] == '\0';
}

// The first entry of the directory, in byte order, equal to the name ignoring
// case; empty when there is none or the directory cannot be listed.
std::string FindCaseVariant(const std::string& directory, std::string_view name) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return {};
  std::string best;
  while (dirent* entry = readdir(listing)) {
    if (!SameIgnoringCase(name, entry->d_name)) continue;
    if (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0) best = entry->d_name;
  }
  closedir(listing);
  return best;
}

}  // namespace

std::string MatchLetterCase(std::string_view path) {
  std::string done;
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(at, end - at);
    // The directory so far, without the separator that follows it.
    const std::string directory = done.size() > 1 && done.back() == '/' ? done.substr(0, done.size() - 1) : done;
    if (!component.empty() && component != "." && component != ".." && !Exists(done + std::string(component))) {
      std::string variant = FindCaseVariant(directory, component);
      if (variant.empty()) {
        done.append(path.substr(at));
        return done;
      }
      component = {};
      done += variant;
    } else {
      done += component;
    }
    if (end < path.size()) done += '/';
    at = end + 1;
  }
  return done;
}
