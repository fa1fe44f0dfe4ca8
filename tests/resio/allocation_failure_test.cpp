// Every allocation of every reader may fail: the load then fails with
// ErrNoMemory, raises what its place says, and leaves nothing allocated.
#include <gtest/gtest.h>

#include "exec/errors.h"
#include "platform/testing.h"
#include "tests/resio/picture_testing.h"
#include "tests/resio/sample_files.h"

namespace {

using namespace picture_testing;
namespace pt = platform::testing;

class AllocationFailure : public ::testing::TestWithParam<sample_files::Sample> {};

TEST_P(AllocationFailure, AtEachAllocationFailsCleanly) {
  int baseline = pt::LiveBlocks(pt::AllocKind::Any);
  int made = ForEachFailingAllocation(GetParam().bytes, [&](int nth, Loaded& loaded) {
    SCOPED_TRACE(nth);
    if (nth == 0) {
      EXPECT_NE(loaded.picture, nullptr);
      return;
    }
    EXPECT_EQ(loaded.picture, nullptr);
    EXPECT_EQ(loaded.status, ErrNoMemory);
    EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Any), baseline);
  });
  EXPECT_GE(made, 2);  // the record and at least the pixels
  EXPECT_EQ(pt::LiveBlocks(pt::AllocKind::Any), baseline);
}

INSTANTIATE_TEST_SUITE_P(Readers, AllocationFailure, ::testing::ValuesIn(sample_files::EveryVariant()),
                         [](const auto& info) { return info.param.name; });

std::vector<std::vector<std::string>> PlacesAtEachFailure(const std::string& sample) {
  std::vector<std::vector<std::string>> places;
  for (const auto& s : sample_files::EveryVariant()) {
    if (s.name != sample) continue;
    for (int nth = 1;; ++nth) {
      RaisedErrors errors;
      pt::ResetAllocationCounts();
      pt::FailAllocation(pt::AllocKind::Any, nth);
      Loaded loaded = LoadBytes(s.bytes);
      bool failed = pt::AllocationCount(pt::AllocKind::Any) >= nth;
      pt::StopFailingAllocations();
      if (!failed) break;
      places.push_back(errors.Places());
    }
  }
  return places;
}

TEST(AllocationFailure, EachReaderRaisesWhatItsPlaceSays) {
  const std::vector<std::string> none;
  // Record, colour table, line buffer, plane block.
  EXPECT_EQ(PlacesAtEachFailure("pcx8"),
            (std::vector<std::vector<std::string>>{none, none, {Place("resio/LOADPCX", 161, ErrNoMemory)},
                                                   {Place("resio/LOADPCX", 167, ErrNoMemory)}}));
  // Record, colour table, pixel block.
  EXPECT_EQ(PlacesAtEachFailure("bmp8"), (std::vector<std::vector<std::string>>{none, none, none}));
  // Record, pixel block.
  EXPECT_EQ(PlacesAtEachFailure("bmp24"), (std::vector<std::vector<std::string>>{none, none}));
  // Record, planes (a structure error), colour table.
  EXPECT_EQ(PlacesAtEachFailure("ilbm4"),
            (std::vector<std::vector<std::string>>{none, {Place("resio/READPICT", 346, ErrBadStructure)}, none}));
  // ... and for hold-and-modify the true-colour planes.
  EXPECT_EQ(PlacesAtEachFailure("ilbmHam6"),
            (std::vector<std::vector<std::string>>{none, {Place("resio/READPICT", 346, ErrBadStructure)}, none, none}));
  // Record, pixels, row buffer.
  EXPECT_EQ(PlacesAtEachFailure("tga24"), (std::vector<std::vector<std::string>>{none, none, none}));
}

}  // namespace
