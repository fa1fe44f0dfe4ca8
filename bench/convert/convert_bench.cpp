// Conversion throughput against peers measured in the same run: dxflib only
// parsing the same drawing, and reading its lines doing nothing. Also the
// peak memory of a conversion of the largest drawing (in a child process, so
// nothing of the benchmark itself counts), and the cost of doubling every
// INSERT of a drawing.
//
// usage: bench_convert [--size-mb=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "bench/convert/drawing_generator.h"
#include "dxf/convert_file.h"

namespace {

struct Files {
  std::string dir;
  std::string drawing;         // the large mixed drawing
  std::string inserts;         // INSERTs only
  std::string insertsDoubled;  // the same with every INSERT twice
  std::string output;
  std::size_t drawingBytes = 0;
  std::size_t insertsBytes = 0;
  std::size_t insertsDoubledBytes = 0;
};

Files files;

void BM_Convert(benchmark::State& state, const std::string* path, const std::size_t* bytes, const char* output) {
  for (auto _ : state)
    if (dxf::ConvertFile(path->c_str(), output, "0.05") != 0) state.SkipWithError("conversion failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * *bytes));
}

// Only parses: every callback of the adapter does nothing.
class Ignore : public DL_CreationAdapter {};

void BM_DxflibParse(benchmark::State& state) {
  for (auto _ : state) {
    Ignore ignore;
    DL_Dxf reader;
    if (!reader.in(files.drawing, &ignore)) state.SkipWithError("dxflib could not read the drawing");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.drawingBytes));
}

// The floor: the file's lines found and dropped.
void BM_ReadLines(benchmark::State& state) {
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    const int fd = ::open(files.drawing.c_str(), O_RDONLY);
    std::size_t lines = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) {
      const char* p = buffer.data();
      const char* end = p + n;
      while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
        ++lines;
        ++p;
      }
    }
    ::close(fd);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.drawingBytes));
}

// Keeps each run's throughput and time to print ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) rate[run.run_name.function_name] = it->second.value;
      seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> rate;
  std::map<std::string, double> seconds;
};

// Peak resident memory of one conversion, in a fresh process.
long PeakKilobytesOfConversion(const char* self, const std::string& source) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(self, self, "--convert-only", source.c_str(), files.output.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

std::string Name(const char* base, std::size_t bytes) {
  return std::string(base) + "/" + std::to_string((bytes + (1 << 19)) >> 20) + "MB";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--convert-only") == 0)
    return dxf::ConvertFile(argv[2], argv[3], "0.05") == 0 ? 0 : 1;

  std::vector<char*> rest;
  const std::size_t sizeMb = bench::TakeSizeOption(argc, argv, &rest);
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());

  files.dir = bench::MakeScratchDirectory("bench-convert");
  if (files.dir.empty()) return 1;
  files.drawing = files.dir + "/drawing.dxf";
  files.inserts = files.dir + "/inserts.dxf";
  files.insertsDoubled = files.dir + "/inserts-doubled.dxf";
  files.output = files.dir + "/out.zsc";
  std::fprintf(stderr, "generating drawings in %s ...\n", files.dir.c_str());
  files.drawingBytes = bench::GenerateDrawing(files.drawing, {sizeMb << 20, 200, 4, false});
  const int insertRounds = static_cast<int>(std::max<std::size_t>(1, sizeMb) * 40);
  files.insertsBytes = bench::GenerateDrawing(files.inserts, {0, 2000, 10, true, insertRounds, 1});
  files.insertsDoubledBytes = bench::GenerateDrawing(files.insertsDoubled, {0, 2000, 10, true, insertRounds, 2});

  const std::string convert = Name("Convert", files.drawingBytes);
  const std::string discard = Name("ConvertToDevNull", files.drawingBytes);
  const std::string dxflib = Name("DxflibParse", files.drawingBytes);
  const std::string lines = Name("ReadLines", files.drawingBytes);
  const std::string inserts = Name("ConvertInserts", files.insertsBytes);
  const std::string doubled = Name("ConvertInsertsDoubled", files.insertsDoubledBytes);
  const char* out = files.output.c_str();
  benchmark::RegisterBenchmark(convert.c_str(), BM_Convert, &files.drawing, &files.drawingBytes, out)
      ->Unit(benchmark::kMillisecond)->MinTime(2.0);
  // The same without the cost of the file system taking the output.
  benchmark::RegisterBenchmark(discard.c_str(), BM_Convert, &files.drawing, &files.drawingBytes, "/dev/null")
      ->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::RegisterBenchmark(dxflib.c_str(), BM_DxflibParse)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark(lines.c_str(), BM_ReadLines)->Unit(benchmark::kMillisecond)->MinTime(1.0);
  benchmark::RegisterBenchmark(inserts.c_str(), BM_Convert, &files.inserts, &files.insertsBytes, out)
      ->Unit(benchmark::kMillisecond)->MinTime(1.0);
  benchmark::RegisterBenchmark(doubled.c_str(), BM_Convert, &files.insertsDoubled, &files.insertsDoubledBytes, out)
      ->Unit(benchmark::kMillisecond)->MinTime(1.0);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const long peak = PeakKilobytesOfConversion(argv[0], files.drawing);
  auto ratio = [&](const std::string& a, const std::string& b) {
    return reporter.rate.count(a) && reporter.rate.count(b) && reporter.rate[b] > 0 ? reporter.rate[a] / reporter.rate[b] : 0.0;
  };
  std::printf("\nconversion / dxflib parse      %.1fx  (goal: at least 10x)\n", ratio(convert, dxflib));
  std::printf("conversion to /dev/null / dxflib parse  %.1fx\n", ratio(discard, dxflib));
  std::printf("conversion / bare line reading %.3fx\n", ratio(convert, lines));
  if (reporter.seconds.count(inserts) && reporter.seconds.count(doubled))
    std::printf("doubled INSERTs / INSERTs time %.2fx  (goal: at most 2x)\n", reporter.seconds[doubled] / reporter.seconds[inserts]);
  std::printf("peak memory converting %s: %.1f MB  (goal: under 16 MB)\n", convert.c_str() + 8, peak / 1024.0);

  std::error_code ignored;
  std::filesystem::remove_all(files.dir, ignored);
  benchmark::Shutdown();
  return 0;
}
