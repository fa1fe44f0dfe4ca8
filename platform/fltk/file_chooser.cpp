// File dialogs on the desktop: FLTK's native file chooser (the desktop's own
// when it can, FLTK's otherwise), fed with the program's filters. Patterns
// match without regard to case.
#include <FL/Fl_Native_File_Chooser.H>

#include <filesystem>
#include <system_error>

#include "platform/comdlg.h"
#include "platform/fltk/modal_windows.h"

namespace platform::detail::fltk {

std::string FltkPattern(const std::string& patterns) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string part = patterns.substr(start, end - start);
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (part == "*.*") part = "*";  // every file, as on the platform
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  if (parts.empty()) return "*";  // a filter without a pattern shows every file
  if (parts.size() == 1) return parts.front();
  std::string joined = "{";
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i > 0 ? "," : "") + parts[i];
  return joined + "}";
}

std::string StartDirectory(const FileDialogRequest& request) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path directory = request.initialDir;
  if (directory.empty()) directory = fs::path(request.initialName).parent_path();
  if (directory.empty() || !fs::is_directory(directory, error)) directory = fs::current_path(error);
  if (error) return {};
  fs::path absolute = fs::absolute(directory, error);
  return error ? std::string() : absolute.lexically_normal().string();
}

FileDialogResult RunDesktopFileDialog(const FileDialogRequest& request) {
  Fl_Native_File_Chooser chooser;
  if (request.save)
    chooser.type(Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
  else if (request.flags & OFN_ALLOWMULTISELECT)
    chooser.type(Fl_Native_File_Chooser::BROWSE_MULTI_FILE);
  else
    chooser.type(Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(request.title.c_str());
  std::string filter;
  for (const auto& [description, patterns] : request.filters) filter += description + "\t" + FltkPattern(patterns) + "\n";
  if (!filter.empty()) {
    chooser.filter(filter.c_str());
    chooser.filter_value(request.filterIndex - 1);
  }
  // Without a directory the desktop's chooser may open on its recent files.
  std::string directory = StartDirectory(request);
  if (!directory.empty()) chooser.directory(directory.c_str());
  std::string name = request.initialName.substr(request.initialName.find_last_of('/') == std::string::npos
                                                    ? 0
                                                    : request.initialName.find_last_of('/') + 1);
  if (!name.empty()) chooser.preset_file(name.c_str());
  // Overwriting is confirmed by the core, once.
  chooser.options(request.save ? Fl_Native_File_Chooser::NEW_FOLDER : Fl_Native_File_Chooser::NO_OPTIONS);
  FileDialogResult result;
  if (chooser.show() != 0) return result;
  for (int i = 0; i < chooser.count(); ++i)
    if (const char* path = chooser.filename(i)) result.paths.push_back(path);
  result.chosen = !result.paths.empty();
  result.filterIndex = chooser.filter_value() + 1;
  return result;
}

}  // namespace platform::detail::fltk
