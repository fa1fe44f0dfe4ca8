/*
 * Keeps one directory per key in the settings file: a dialog's answer is cut down to its directory
 * before it is stored, and read back as the next dialog's starting place.
 */
#include "viewer/settings.h"

#include <cstring>

#include "platform/kernel.h"
#include "viewer/identifiers.h"

namespace {

constexpr const char* kSection = "Paths";

bool HoldsSeveralNames(const char* chosen, std::size_t size) {
  std::size_t first = strnlen(chosen, size);
  // The bound comes first: text that fills the buffer without a zero gives first == size, and
  // nothing behind it is read.
  return first + 1 < size && chosen[first + 1] != '\0';
}

}  // namespace

std::string DirectoryOfChoice(const char* chosen, std::size_t size) {
  std::string first(chosen, strnlen(chosen, size));
  if (HoldsSeveralNames(chosen, size)) return first;
  std::size_t slash = first.rfind('/');
  if (slash == std::string::npos) return first;
  return slash == 0 ? "/" : first.substr(0, slash);
}

void StoreDirectorySetting(const char* key, const char* chosen, std::size_t size) {
  WritePrivateProfileStringA(kSection, key, DirectoryOfChoice(chosen, size).c_str(), kSettingsFile);
}

void ReadDirectorySetting(const char* key, char* out) {
  GetPrivateProfileStringA(kSection, key, "", out, kSettingSize, kSettingsFile);
}
