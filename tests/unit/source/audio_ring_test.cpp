/*
 * Checks the byte ring that holds audio between the agent's deliveries and the reader. Appending
 * moves the write position and the number of the newest sample frame, while skipping and consuming
 * move the read position and lower the count of held bytes. Positions and counts are in bytes, the
 * numbering is in sample frames of 4 bytes, and the tests compare both after each step.
 */
#include "source/audio_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace zf {
namespace {

std::vector<uint8_t> Counting(int64_t bytes, uint8_t from) {
  std::vector<uint8_t> v(static_cast<size_t>(bytes));
  std::iota(v.begin(), v.end(), from);
  return v;
}

class AudioRingTest : public ::testing::Test {
 protected:
  // The write position is that of the newest byte itself, not the one after it. An empty ring has
  // first equal to last, as has a ring with one sample frame, so only held tells them apart.
  void ExpectState(int64_t first, int64_t last, int64_t read, int64_t write, int64_t held) {
    EXPECT_EQ(ring.audio_first, first);
    EXPECT_EQ(ring.audio_last, last);
    EXPECT_EQ(ring.audio_read, read);
    EXPECT_EQ(ring.audio_write, write);
    EXPECT_EQ(ring.audio_held, held);
  }

  AudioRing ring;
};

// 6400 bytes are 1600 sample frames, so the first chunk takes the numbers 1000 to 2599 and the
// second ends at 4199.
TEST_F(AudioRingTest, AppendNumbersTheSampleFrames) {
  ring.EmptyAt(1000);
  ring.AppendAudio(nullptr, 0);
  ExpectState(1000, 1000, 0, 0, 0);
  const std::vector<uint8_t> chunk = Counting(6400, 0);
  ring.AppendAudio(chunk.data(), 6400);
  ExpectState(1000, 2599, 0, 6399, 6400);
  ring.AppendAudio(chunk.data(), 6400);
  ExpectState(1000, 4199, 0, 12799, 12800);
}

TEST_F(AudioRingTest, AppendAndConsumeWrapAtTheEnd) {
  const std::vector<uint8_t> fill(static_cast<size_t>(AUDIO_RING_BYTES - 4), 0);
  ring.AppendAudio(fill.data(), AUDIO_RING_BYTES - 4);  // newest byte at 41,943,035
  // Leaves 4 bytes held. The first number stays 0, because skipping does not renumber.
  ring.SkipAudio(AUDIO_RING_BYTES - 8);
  ExpectState(0, AUDIO_RING_BYTES / 4 - 2, AUDIO_RING_BYTES - 8, AUDIO_RING_BYTES - 5, 4);
  const std::vector<uint8_t> chunk = Counting(12, 1);
  ring.AppendAudio(chunk.data(), 12);  // 4 bytes up to the end, 8 from position 0
  EXPECT_EQ(ring.audio_write, 7);
  EXPECT_EQ(ring.audio_held, 16);

  ring.SkipAudio(4);  // the oldest byte now at 41,943,036
  EXPECT_EQ(ring.audio_read, AUDIO_RING_BYTES - 4);
  // The filler shows in out[8] that consuming 8 bytes writes no ninth.
  std::vector<uint8_t> out(12, 0xEE);
  ring.ConsumeAudio(out.data(), 8);  // 4 from the end, 4 from the start
  EXPECT_EQ(ring.audio_read, 4);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), std::vector<uint8_t>(chunk.begin(), chunk.begin() + 8));
  EXPECT_EQ(out[8], 0xEE);
  ring.ConsumeAudio(out.data(), 4);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), std::vector<uint8_t>(chunk.begin() + 8, chunk.end()));
  EXPECT_EQ(ring.audio_held, 0);
}

TEST_F(AudioRingTest, DropKeepsTheNumbering) {
  const std::vector<uint8_t> chunk = Counting(6400, 0);
  ring.EmptyAt(500);
  ring.AppendAudio(chunk.data(), 6400);
  ExpectState(500, 2099, 0, 6399, 6400);
  ring.DropAudio();  // numbering goes on after the newest held
  ExpectState(2100, 2100, 0, 0, 0);
}

}  // namespace
}  // namespace zf
