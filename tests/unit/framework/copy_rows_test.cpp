#include "framework/copy_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/cpu_features.h"
#include "kernel_check.h"

namespace zf {
namespace {

using test::ExactSource;
using test::GuardedPlane;

struct FlagWord {
  const char* name;
  // Serves both as the word to force and as the features the processor must have, so 0 runs
  // anywhere.
  int32_t flags;
};

// Runs a test with the cached word forced to one form's word, when this
// processor can run that form, and puts the detected word back afterwards.
class PlaneCopy : public ::testing::TestWithParam<FlagWord> {
 protected:
  void SetUp() override {
    const int32_t flags = GetParam().flags;
    ZF_SKIP_UNLESS_RUNS_HERE(GetParam().name, flags);
    SetCachedCpuFlags(flags);
  }
  void TearDown() override { SetCachedCpuFlags(DetectCpu()); }
};

struct PlaneCase {
  int row_size;
  int height;
  int src_pitch;
  int dst_pitch;
  int misalign;  // of the destination, past a multiple of 64
};

std::string Describe(const PlaneCase& c, uint32_t seed) {
  return "row_size " + std::to_string(c.row_size) + ", height " + std::to_string(c.height) + ", src_pitch " +
         std::to_string(c.src_pitch) + ", dst_pitch " + std::to_string(c.dst_pitch) + ", misalign " +
         std::to_string(c.misalign) + ", seed " + std::to_string(seed) + ", " + test::SeedNote();
}

std::vector<PlaneCase> PlaneCases() {
  std::vector<PlaneCase> cases;
  for (int row : {1, 63, 64, 65, 720}) {
    // Always odd and wider than the row: 63 and 64 both give 65. The destination adds 2, so it
    // stays odd but differs from the source pitch.
    const int odd_pitch = row + 1 + row % 2;
    // Rounds the row up to a multiple of 8 and adds 64: 65 gives 72 + 64 = 136.
    const int pitch8 = (row + 7) / 8 * 8 + 64;
    for (int misalign = 0; misalign < 8; ++misalign) {
      cases.push_back({row, 1, odd_pitch, odd_pitch + 2, misalign});  // one row
      cases.push_back({row, 3, row, row, misalign});                  // one block
      cases.push_back({row, 3, odd_pitch, odd_pitch + 2, misalign});  // odd pitches
      cases.push_back({row, 4, pitch8, pitch8, misalign});            // pitches of whole 8-byte units
    }
  }
  return cases;
}

::testing::AssertionResult RowsMatch(const GuardedPlane& dst, const uint8_t* src, const PlaneCase& c) {
  for (int y = 0; y < c.height; ++y) {
    const uint8_t* want = src + static_cast<ptrdiff_t>(y) * c.src_pitch;
    // Compares row_size bytes only; the gaps between destination rows are left to the guard check.
    if (std::memcmp(dst.Row(y), want, static_cast<size_t>(c.row_size)) != 0) {
      return ::testing::AssertionFailure() << "row " << y << " differs from the source";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_P(PlaneCopy, CopyRowsCopiesExactlyTheRows) {
  for (const PlaneCase& c : PlaneCases()) {
    const auto seed = static_cast<uint32_t>(c.row_size * 1009 + c.src_pitch * 31 + c.height * 7 + c.misalign);
    SCOPED_TRACE(Describe(c, seed));
    // Leaves out the gap after the last row, so the source ends with the last byte to be copied.
    ExactSource src(static_cast<size_t>(c.src_pitch) * (c.height - 1) + c.row_size, seed);
    GuardedPlane dst(c.row_size, c.height, c.dst_pitch, c.misalign);
    CopyRows(dst.Data(), c.dst_pitch, src.Data(), c.src_pitch, c.row_size, c.height);
    ASSERT_TRUE(dst.GuardsIntact());
    ASSERT_TRUE(RowsMatch(dst, src.Data(), c));
  }
}

TEST_P(PlaneCopy, CopyRowsWithAnEmptySizeCopiesNothing) {
  // Both sizes are signed, so each is tried at zero and below zero while the other stays positive.
  const struct {
    int row_size;
    int height;
  } cases[] = {{0, 3}, {80, 0}, {-1, 3}, {80, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("row_size " + std::to_string(c.row_size) + ", height " + std::to_string(c.height));
    ExactSource src(4 * 96, 7);
    GuardedPlane dst(0, 4, 96, 0);  // no byte may change
    CopyRows(dst.Data(), 96, src.Data(), 96, c.row_size, c.height);
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

// The last row of this source ends one byte into a cache line, at the end of
// its allocation: warming that line must not read past the row.
TEST_P(PlaneCopy, CopyRowsReadsNothingPastTheSource) {
  constexpr int ROW = 65;
  constexpr int SRC_PITCH = 128;
  // The first row takes a full pitch and the last only its own bytes: 128 + 65 = 193, one more
  // than three lines of 64.
  constexpr size_t BYTES = SRC_PITCH + ROW;
  constexpr std::align_val_t LINE{64};
  // Memory from the aligned operator new must go back through the aligned operator delete, so the
  // pointer carries a deleter that passes the same alignment.
  std::unique_ptr<uint8_t, void (*)(uint8_t*)> src(static_cast<uint8_t*>(::operator new(BYTES, LINE)),
                                                   [](uint8_t* p) { ::operator delete(p, LINE); });
  test::FillRandom(src.get(), BYTES, 65);
  const PlaneCase c{ROW, 2, SRC_PITCH, 80, 0};
  GuardedPlane dst(ROW, 2, c.dst_pitch, 0);
  CopyRows(dst.Data(), c.dst_pitch, src.get(), c.src_pitch, c.row_size, c.height);
  EXPECT_TRUE(dst.GuardsIntact());
  EXPECT_TRUE(RowsMatch(dst, src.get(), c));
}

// Both kinds of store, for both targets: planes at and around the sizes from
// which the stores bypass the cache, in one block and in rows that do and do
// not fill whole cache lines.
TEST_P(PlaneCopy, CopyRowsForCopiesExactlyTheRowsForEitherReader) {
  const PlaneCase cases[] = {
      {720, 16, 784, 784, 0},      {1024, 255, 1024, 1024, 0}, {1024, 256, 1024, 1024, 0},
      {1024, 256, 1088, 1088, 0},  {1024, 256, 1088, 1088, 8}, {1000, 263, 1000, 1000, 3},
      {4096, 4096, 4160, 4160, 0},
  };
  for (const PlaneCase& c : cases) {
    const auto seed = static_cast<uint32_t>(c.row_size * 1009 + c.height * 7 + c.misalign);
    ExactSource src(static_cast<size_t>(c.src_pitch) * (c.height - 1) + c.row_size, seed);
    for (CopyTarget target : {CopyTarget::READ_NEXT, CopyTarget::READ_LATER}) {
      SCOPED_TRACE(Describe(c, seed) + (target == CopyTarget::READ_NEXT ? ", read next" : ", read later"));
      GuardedPlane dst(c.row_size, c.height, c.dst_pitch, c.misalign);
      CopyRowsFor(target, dst.Data(), c.dst_pitch, src.Data(), c.src_pitch, c.row_size, c.height);
      ASSERT_TRUE(dst.GuardsIntact());
      ASSERT_TRUE(RowsMatch(dst, src.Data(), c));
    }
  }
  ExactSource src(64, 1);
  GuardedPlane dst(0, 2, 64, 0);
  CopyRowsFor(CopyTarget::READ_LATER, dst.Data(), 64, src.Data(), 64, 0, 2);
  CopyRowsFor(CopyTarget::READ_NEXT, dst.Data(), 64, src.Data(), 64, 64, -1);
  EXPECT_TRUE(dst.GuardsIntact());
}

// Every size at and around the thresholds that pick the copy loops.
TEST_P(PlaneCopy, FastCopyCopiesExactlyNBytes) {
  for (uint32_t n : {0u, 1u, 63u, 64u, 65u, 32768u, 32769u, 65536u, 65537u, 201727u, 201728u, 1000000u}) {
    for (int misalign = 0; misalign < 10; ++misalign) {
      const uint32_t seed = n + static_cast<uint32_t>(misalign);
      SCOPED_TRACE("n " + std::to_string(n) + ", misalign " + std::to_string(misalign) + ", seed " +
                   std::to_string(seed) + ", " + test::SeedNote());
      const int bytes = static_cast<int>(n);
      ExactSource src(n, seed);
      GuardedPlane dst(bytes, 1, bytes > 0 ? bytes : 1, misalign);
      EXPECT_EQ(FastCopy(dst.Data(), src.Data(), n), dst.Data());
      ASSERT_TRUE(dst.GuardsIntact());
      ASSERT_EQ(std::memcmp(dst.Data(), src.Data(), n), 0);
    }
  }
}

// SetUp asks for each word in full, so Sse2 runs only where all three of its bits are detected.
INSTANTIATE_TEST_SUITE_P(Forms, PlaneCopy,
                         ::testing::Values(FlagWord{"Plain", 0}, FlagWord{"Isse", CPU_ISSE},
                                           FlagWord{"Sse2", CPU_ISSE | CPU_SSE2 | CPU_MMX}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zf
