// Runs every benchmark of the platform layer and prints, for each one that
// has a peer named like it with "/floor" appended, how many times the floor
// it takes. The floor is a plain memory copy of the same bytes, so the ratio
// means the same on any machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nTime against a plain memory copy of the same bytes:\n");
    const std::string suffix = "/floor";
    for (const auto& [name, time] : times_) {
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        continue;
      auto floor = times_.find(name + suffix);
      if (floor != times_.end() && floor->second > 0)
        std::printf("  %-40s %8.2fx\n", name.c_str(), time / floor->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
