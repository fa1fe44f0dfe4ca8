// Looks odd names up along odd directory lists, over a small tree made once
// in a scratch directory: case variants, a directory named like a picture, a
// FIFO, a dangling link, links back up the tree and a lattice of links that
// reaches the same directories along many paths.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "resio/letter_case.h"
#include "resio/path_lookup.h"

namespace {

constexpr std::size_t kLongestText = 700;

void Put(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fputs("BM", f);
    std::fclose(f);
  }
}

std::string treeRoot;
std::string startDirectory;

// Names are looked up relative to the tree; the fuzzer's own files stay
// relative to where it was started.
class InTree {
 public:
  InTree() {
    if (chdir(treeRoot.c_str()) != 0) std::abort();
  }
  ~InTree() {
    if (chdir(startDirectory.c_str()) != 0) std::abort();
  }
};

void MakeTree() {
  char start[4096];
  if (getcwd(start, sizeof start) == nullptr) std::abort();
  startDirectory = start;
  char pattern[] = "/tmp/fuzz-texture-lookup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  treeRoot = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(treeRoot, ignored);
  });
  InTree inTree;
  for (const char* dir : {"textures", "textures/stone", "textures/Stone", "Textures", "pics", "PICS", "maps",
                          "maps/deep", "maps/deep/deeper", "textures/dir.bmp", "lattice"})
    mkdir(dir, 0700);
  for (const char* file : {"textures/stone/marble.bmp", "textures/Stone/MARBLE.BMP", "Textures/sky.bmp",
                           "pics/sky.bmp", "PICS/Sky.bmp", "maps/deep/deeper/granite.iff", "maps/ROCK.TGA"})
    Put(file);
  mkfifo("textures/pipe.bmp", 0600);
  symlink("nowhere.bmp", "maps/dangling.bmp");
  symlink("..", "maps/deep/up");
  symlink(".", "maps/here");
  symlink("../textures", "maps/deep/deeper/textures");
  for (int level = 0; level < 8; ++level) {
    std::string here = "lattice/" + std::to_string(level);
    mkdir(here.c_str(), 0700);
    std::string next = "../" + std::to_string(level + 1);
    symlink(next.c_str(), (here + "/a").c_str());
    symlink(next.c_str(), (here + "/B").c_str());
  }
  mkdir("lattice/8", 0700);
  Put("lattice/8/bottom.bmp");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool made = (MakeTree(), true);
  (void)made;
  InTree inTree;
  // The list, a line feed, then the name.
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t cut = input.find('\n');
  std::string list = cut == std::string::npos ? std::string("textures;maps;lattice") : input.substr(0, cut);
  std::string name = cut == std::string::npos ? input : input.substr(cut + 1);
  list = list.substr(0, std::min(list.find('\0'), kLongestText));
  name = name.substr(0, std::min(name.find('\0'), kLongestText));

  // The lookup stays inside the tree: a list element naming the root or a
  // directory above would search the whole file system, as it should.
  for (char& c : list)
    if (c == '\\') c = '/';
  if (list.find("..") != std::string::npos || list.find(";/") != std::string::npos || list.starts_with("/"))
    return 0;

  // Letter-case matching only changes the case of letters.
  std::string matched = MatchLetterCase(name);
  if (matched.size() != name.size()) std::abort();
  for (std::size_t i = 0; i < name.size(); ++i) {
    char a = name[i], b = matched[i];
    if (a != b && (a ^ 0x20) != b) std::abort();
  }

  FileSearch search{};
  std::FILE* file = OpenAlongPaths(list.c_str(), name.data(), "rb", &search);
  if (file != search.File) std::abort();
  if (name.find('\\') != std::string::npos) std::abort();  // turned into slashes
  if (file != nullptr) {
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || search.FoundPath.empty()) std::abort();
    std::fclose(file);
  }
  return 0;
}
