// The simple inverse transform with SSE2 that the 32-bit Windows FFmpeg is
// built with (tools/ffmpeg-patches): for every kind of block, the pixels it
// writes or adds, and the block it leaves behind, are those of the library's
// plain C form, which both come from the libavcodec the agent links.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "kernel_check.h"
#include "platform/processor_features.h"

extern "C" {
void ff_simple_idct_int16_8bit(int16_t* block);
void ff_simple_idct_put_int16_8bit(uint8_t* dest, ptrdiff_t line_size, int16_t* block);
void ff_simple_idct_add_int16_8bit(uint8_t* dest, ptrdiff_t line_size, int16_t* block);
void ff_zf_simple_idct_sse2(int16_t* block);
void ff_zf_simple_idct_put_sse2(uint8_t* dest, ptrdiff_t line_size, int16_t* block);
void ff_zf_simple_idct_add_sse2(uint8_t* dest, ptrdiff_t line_size, int16_t* block);
}

namespace zf::test {
namespace {

using Block = std::array<int16_t, 64>;

// Kinds of coefficient blocks: what decoders give, and what only damage or
// a hostile file gives, whose sums wrap.
enum class Kind { kFullRange, kDecoded, kSparse, kDcRows, kExtremes };

Block MakeBlock(Kind kind, std::mt19937& bits) {
  const auto in = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(bits); };
  Block block{};
  for (int i = 0; i < 64; ++i) {
    int value = 0;
    switch (kind) {
      case Kind::kFullRange:
        value = in(-32768, 32767);
        break;
      case Kind::kDecoded:
        value = in(-256, 256);
        break;
      case Kind::kSparse:
        value = in(0, 7) == 0 ? in(-2048, 2047) : 0;
        break;
      case Kind::kDcRows:  // rows with only their first coefficient, some of them
        value = i % 8 == 0 ? in(-32768, 32767) : in(0, 15) == 0 ? in(-1, 1) : 0;
        break;
      case Kind::kExtremes:
        value = in(0, 2) == 0 ? 0 : in(0, 1) ? 32767 : -32768;
        break;
    }
    block[i] = static_cast<int16_t>(value);
  }
  return block;
}

class SimpleIdctTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (!Processor().sse2) GTEST_SKIP() << CannotRunHere("ff_zf_simple_idct_sse2");
  }
};

constexpr int BLOCKS = 20000;
constexpr ptrdiff_t LINE = 24;  // wider than a block, with bytes between its rows that stay as they are

TEST_P(SimpleIdctTest, InPlaceAsThePlainForm) {
  std::mt19937 bits = RandomBits(static_cast<uint32_t>(GetParam()));
  for (int n = 0; n < BLOCKS; ++n) {
    Block want = MakeBlock(GetParam(), bits);
    Block got = want;
    ff_simple_idct_int16_8bit(want.data());
    ff_zf_simple_idct_sse2(got.data());
    ASSERT_EQ(got, want) << "block " << n << ", " << SeedNote();
  }
}

TEST_P(SimpleIdctTest, PutAndAddAsThePlainForm) {
  std::mt19937 bits = RandomBits(100 + static_cast<uint32_t>(GetParam()));
  for (int n = 0; n < BLOCKS; ++n) {
    const bool add = n % 2 == 1;
    Block want = MakeBlock(GetParam(), bits);
    Block got = want;
    std::array<uint8_t, 8 * LINE> want_pixels;
    for (uint8_t& pixel : want_pixels) pixel = static_cast<uint8_t>(bits());
    std::array<uint8_t, 8 * LINE> got_pixels = want_pixels;
    (add ? ff_simple_idct_add_int16_8bit : ff_simple_idct_put_int16_8bit)(want_pixels.data(), LINE, want.data());
    (add ? ff_zf_simple_idct_add_sse2 : ff_zf_simple_idct_put_sse2)(got_pixels.data(), LINE, got.data());
    ASSERT_EQ(got_pixels, want_pixels) << (add ? "add" : "put") << ", block " << n << ", " << SeedNote();
    ASSERT_EQ(got, want) << "the block left behind, " << (add ? "add" : "put") << ", block " << n << ", "
                         << SeedNote();
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, SimpleIdctTest,
                         ::testing::Values(Kind::kFullRange, Kind::kDecoded, Kind::kSparse, Kind::kDcRows,
                                           Kind::kExtremes));

}  // namespace
}  // namespace zf::test
