// A name that is nowhere, looked up along a lattice of 18 levels whose every
// level links twice to the next (2^18 paths to the bottom), and along a plain
// chain of the same 19 directories: the floor. Each directory is searched
// once per lookup, so the ratio of the two stays near 1 however deep the
// lattice goes.
//
// usage: bench_texture_lookup [benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "resio/path_lookup.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 18;

struct Trees {
  Trees() {
    char pattern[] = "/tmp/bench-texture-lookup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    root = pattern;
    fs::path chain = fs::path(root) / "chain";
    const fs::path lattice = fs::path(root) / "lattice";
    for (int level = 0; level <= kLevels; ++level) {
      fs::create_directories(lattice / std::to_string(level));
      chain /= std::to_string(level);
      fs::create_directories(chain);
    }
    for (int level = 0; level < kLevels; ++level) {
      const fs::path here = lattice / std::to_string(level);
      const fs::path next = fs::path("..") / std::to_string(level + 1);
      fs::create_directory_symlink(next, here / "a");
      fs::create_directory_symlink(next, here / "b");
    }
  }
  ~Trees() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string root;
};

const Trees& TheTrees() {
  static const Trees trees;
  return trees;
}

void LookUpMissing(benchmark::State& state, const std::string& list) {
  for (auto _ : state) {
    FileSearch search{};
    char name[] = "missing.bmp";
    std::FILE* file = OpenAlongPaths(list.c_str(), name, "rb", &search);
    if (file != nullptr) {
      std::fclose(file);
      state.SkipWithError("found a file that is not there");
    }
  }
}

void BM_MissingAlongLinkLattice(benchmark::State& state) { LookUpMissing(state, TheTrees().root + "/lattice/0"); }
void BM_MissingAlongPlainChain(benchmark::State& state) { LookUpMissing(state, TheTrees().root + "/chain/0"); }

BENCHMARK(BM_MissingAlongPlainChain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MissingAlongLinkLattice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
