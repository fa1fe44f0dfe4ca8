// Settings files of any bytes, read through every query and then written.
//
// The input is the file's text, then (after the last byte 0x01) the section,
// key and value to write, separated by 0x02, and a byte that picks the buffer
// size of the reads. Checked: every read stays inside its buffer and ends as
// the calls promise; a write that succeeds reads back as written (for a key
// and value without the spaces and quotes reading strips), and every other
// setting of the file reads back as before.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel.h"

namespace {

std::string path;
// Room for every name of the file: a name list is never longer than the file.
DWORD whole = 0;

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A zero-separated name list as the calls give it, checked for its ending.
std::vector<std::string> Names(const char* section, DWORD size) {
  std::vector<char> buffer(size);
  const DWORD n = GetPrivateProfileStringA(section, nullptr, "", buffer.data(), size, path.c_str());
  if (size == 0) return {};
  if (size == 1) {
    if (n != 0 || buffer[0] != '\0') std::abort();
    return {};
  }
  if (n > size - 2 + 1) std::abort();
  if (buffer[n] != '\0' || (n > 0 && buffer[n - 1] != '\0' && buffer[n + 1] != '\0')) std::abort();
  std::vector<std::string> names;
  for (DWORD i = 0; i < n;) {
    const std::size_t length = strnlen(buffer.data() + i, n - i);
    names.emplace_back(buffer.data() + i, length);
    i += static_cast<DWORD>(length) + 1;
  }
  return names;
}

constexpr DWORD kWhole = ~DWORD{0};

std::string Value(const char* section, const char* key, DWORD size = kWhole) {
  if (size == kWhole) size = whole;
  std::vector<char> buffer(size);
  const DWORD n = GetPrivateProfileStringA(section, key, "\x7f", buffer.data(), size, path.c_str());
  if (size > 0 && (n >= size || buffer[n] != '\0')) std::abort();
  return std::string(buffer.data(), size > 0 ? n : 0);
}

// Every setting of the file, as the reader sees it.
std::map<std::string, std::string> Settings() {
  std::map<std::string, std::string> all;
  for (const std::string& section : Names(nullptr, whole))
    for (const std::string& key : Names(section.c_str(), whole))
      all.emplace(section + "\n" + key, Value(section.c_str(), key.c_str()));
  return all;
}

bool Plain(const std::string& text) {
  if (text.empty()) return false;
  const char* space = " \t\r\n\v\f";
  if (std::strchr(space, text.front()) || std::strchr(space, text.back())) return false;
  if ((text.front() == '"' || text.front() == '\'') && text.back() == text.front()) return false;
  return text.find('\0') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Writes are synced; a memory file system keeps that cheap.
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/profile-fuzz-XXXXXX" : "/tmp/profile-fuzz-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  path = dir + "/settings.ini";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.rfind('\x01');
  const std::string_view file = input.substr(0, split);
  const std::vector<std::string> edit = Split(split == std::string_view::npos ? "" : input.substr(split + 1), '\x02');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;

  const DWORD small = size > 0 ? data[size - 1] % 24 : 0;
  whole = static_cast<DWORD>(size) + 512;  // the file, and what one write adds
  Names(nullptr, small);
  for (const std::string& section : Names(nullptr, whole)) {
    Names(section.c_str(), small);
    for (const std::string& key : Names(section.c_str(), whole)) Value(section.c_str(), key.c_str(), small);
  }
  if (edit.size() < 3) return 0;
  const std::string &section = edit[0], &key = edit[1], &value = edit[2];
  if (section.find('\0') != std::string::npos || key.find('\0') != std::string::npos) return 0;

  const std::map<std::string, std::string> before = Settings();
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str())) return 0;
  std::map<std::string, std::string> after = Settings();
  if (Plain(section) && Plain(key) && Plain(value) && key.front() != ';' && key.front() != '#' &&
      Value(section.c_str(), key.c_str()) != value)
    std::abort();
  // Nothing else changed (the key written, in any letter case, aside).
  for (const auto& [name, old] : before) {
    const auto found = after.find(name);
    const std::size_t cut = name.find('\n');
    const bool written = strcasecmp(name.substr(0, cut).c_str(), section.c_str()) == 0 &&
                         strcasecmp(name.substr(cut + 1).c_str(), key.c_str()) == 0;
    if (!written && (found == after.end() || found->second != old)) std::abort();
  }
  return 0;
}
