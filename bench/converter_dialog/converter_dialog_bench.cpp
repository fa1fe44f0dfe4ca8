// The same drawing converted through the converter dialog (started with all
// three arguments, so it converts at once and closes) and by the batch run,
// in the same run. The dialog's extra cost is the status lines shown in its
// controls and one pumped message per entity.
//
// usage: xvfb-run -a bench_converter_dialog [--size-mb=N] [benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/convert/drawing_generator.h"
#include "converter/batch_run.h"
#include "converter/converter_dialog.h"
#include "converter/dialog_program.h"
#include "converter/dialog_resource.h"
#include "converter/identifiers.h"
#include "converter/program_state.h"
#include "converter/status_lines.h"
#include "platform/backend.h"
#include "platform/resources.h"

namespace {

struct Files {
  std::string dir;
  std::string drawing;
  std::string output;
  std::size_t bytes = 0;
};

Files files;

// The batch run prints its status lines; they would bury the report.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

void BM_Batch(benchmark::State& state) {
  const converter::BatchOptions options = {files.drawing.c_str(), files.output.c_str(), "0.05", false};
  for (auto _ : state) {
    QuietStdout quiet;
    if (converter::RunBatch(options) != 0) state.SkipWithError("batch conversion failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.bytes));
}

void BM_Dialog(benchmark::State& state) {
  const std::vector<std::string> arguments = {files.drawing, files.output, "0.05"};
  for (auto _ : state)
    if (converter::TessaryMain(platform::ProgramInstance(), arguments) != 0)
      state.SkipWithError("dialog conversion failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.bytes));
}

// Per-call costs on an open converter dialog, for the record: what one
// entity's pump and one status text cost, next to formatting the count.
struct OpenDialog {
  OpenDialog() {
    converter::RegisterConverterDialog();
    dialog = CreateDialogParamA(platform::ProgramInstance(), converter::kConverterDialogName, nullptr,
                                converter::ConverterDialog, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  ~OpenDialog() {
    converter::UnbindStatusLines();
    DestroyWindow(dialog);
    converter::ConverterWindow = nullptr;
  }
  HWND dialog;
};

void BM_PumpOneMessage(benchmark::State& state) {
  OpenDialog open;
  for (auto _ : state) converter::PumpOneMessage();
}

const char* const kCounts[] = {"12345", "12346"};

void BM_SetDlgItemText(benchmark::State& state) {
  OpenDialog open;
  int i = 0;
  for (auto _ : state) SetDlgItemTextA(open.dialog, converter::kProgressLine, kCounts[++i & 1]);
}

void BM_SetWindowText(benchmark::State& state) {
  OpenDialog open;
  HWND control = GetDlgItem(open.dialog, converter::kProgressLine);
  int i = 0;
  for (auto _ : state) SetWindowTextA(control, kCounts[++i & 1]);
}

void BM_FormatCount(benchmark::State& state) {
  char text[100];
  int i = 0;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%d", ++i);
    benchmark::DoNotOptimize(text);
  }
}

class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> seconds;
};

const char* BackendName() {
  return platform::CurrentBackend() == platform::Backend::Desktop ? "desktop" : "headless (no display)";
}

}  // namespace

int main(int argc, char** argv) {
  const char* error = nullptr;
  if (!platform::Start(&argc, argv, &error)) {
    std::fprintf(stderr, "bench_converter_dialog: %s\n", error != nullptr ? error : "bad option");
    return 2;
  }
  std::vector<char*> rest;
  const std::size_t sizeMb = bench::TakeSizeOption(argc, argv, &rest);
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());

  files.dir = bench::MakeScratchDirectory("bench-converter-dialog");
  if (files.dir.empty()) return 1;
  files.drawing = files.dir + "/drawing.dxf";
  files.output = files.dir + "/out.zsc";
  std::fprintf(stderr, "generating a %zu MB drawing in %s ...\n", sizeMb, files.dir.c_str());
  files.bytes = bench::GenerateDrawing(files.drawing, {sizeMb << 20, 200, 4, false});

  char name[64];
  std::snprintf(name, sizeof name, "Batch/%zuMB", (files.bytes + (1 << 19)) >> 20);
  const std::string batch = name;
  std::snprintf(name, sizeof name, "Dialog/%zuMB", (files.bytes + (1 << 19)) >> 20);
  const std::string dialog = name;
  benchmark::RegisterBenchmark(batch.c_str(), BM_Batch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
  benchmark::RegisterBenchmark(dialog.c_str(), BM_Dialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

  benchmark::RegisterBenchmark("PerCall/PumpOneMessage", BM_PumpOneMessage);
  benchmark::RegisterBenchmark("PerCall/SetDlgItemTextA", BM_SetDlgItemText);
  benchmark::RegisterBenchmark("PerCall/SetWindowTextA", BM_SetWindowText);
  benchmark::RegisterBenchmark("PerCall/FormatCount", BM_FormatCount);

  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nbackend: %s\n", BackendName());
  if (reporter.seconds.count(batch) && reporter.seconds.count(dialog) && reporter.seconds[batch] > 0)
    std::printf("dialog / batch time %.2fx  (goal: at most 1.5x)\n", reporter.seconds[dialog] / reporter.seconds[batch]);

  std::error_code ignored;
  std::filesystem::remove_all(files.dir, ignored);
  benchmark::Shutdown();
  return 0;
}
