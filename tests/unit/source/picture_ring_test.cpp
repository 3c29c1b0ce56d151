/*
 * Checks the ring that keeps decoded pictures until they are taken by frame number. Storing gives
 * each picture the next number and the next slot, and taking returns the slot of a number and
 * drops that picture and those before it. The pictures carry bytes derived from their number,
 * plane and offset, so a picture in the wrong slot or a shifted plane is noticed. FitPictures
 * comes before the first store in every test, since it sets the size and with it the capacity.
 */
#include "source/picture_ring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "source/scripted_agent.h"

namespace zf {
namespace {

using test::ScriptedAgent;

// Picture k of w x h in three blocks of exactly the agent's sizes.
struct Picture {
  // The halves are rounded down before they are multiplied: 13 x 9 has 117 luma bytes and 6 * 4 =
  // 24 in each chroma plane. With blocks of exactly this size, reading more would leave the
  // allocation.
  Picture(int64_t k, int w, int h) {
    const size_t sizes[3] = {size_t(w) * h, size_t(w / 2) * (h / 2), size_t(w / 2) * (h / 2)};
    for (int p = 0; p < 3; ++p) {
      planes[p].resize(sizes[p]);
      for (size_t i = 0; i < sizes[p]; ++i) planes[p][i] = ScriptedAgent::PictureByte(k, p, int64_t(i));
    }
  }
  // The pointers are valid only as long as this Picture lives.
  PicturePlanes Planes() const { return {planes[0].data(), planes[1].data(), planes[2].data()}; }
  std::vector<uint8_t> planes[3];
};

// True when `got` holds exactly the planes of `want`.
::testing::AssertionResult Holds(const PicturePlanes& got, const Picture& want) {
  const uint8_t* starts[3] = {got.y, got.u, got.v};
  for (int p = 0; p < 3; ++p) {
    if (std::memcmp(starts[p], want.planes[p].data(), want.planes[p].size()) != 0) {
      return ::testing::AssertionFailure() << "plane " << p << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

class PictureRingTest : public ::testing::Test {
 protected:
  static constexpr int W = 14;
  static constexpr int H = 6;

  PictureRingTest() { ring.FitPictures(W, H); }

  // The temporary Picture lives until the call has returned, so the ring must have copied the
  // bytes by then.
  void Store(int64_t k) { ASSERT_TRUE(ring.StorePicture(W, H, Picture(k, W, H).Planes())); }

  // Stores `n` copies of one picture.
  void StoreCopies(int64_t n) {
    const Picture copy(-1, W, H);
    for (int64_t i = 0; i < n; ++i) ASSERT_TRUE(ring.StorePicture(W, H, copy.Planes()));
  }

  // Read and write are the slots of the oldest and the newest picture, first and last their frame
  // numbers.
  void ExpectState(int64_t first, int64_t last, int64_t read, int64_t write, int64_t count) {
    EXPECT_EQ(ring.picture_first, first);
    EXPECT_EQ(ring.picture_last, last);
    EXPECT_EQ(ring.picture_read, read);
    EXPECT_EQ(ring.picture_write, write);
    EXPECT_EQ(ring.picture_count, count);
  }

  PictureRing ring;
};

TEST_F(PictureRingTest, StoresAfterTheNumberItWasEmptiedAt) {
  ring.EmptyAt(5);
  for (int64_t k = 5; k <= 7; ++k) Store(k);
  ExpectState(5, 7, 0, 2, 3);
  for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Holds(ring.Slot(slot), Picture(5 + slot, W, H)));
}

TEST_F(PictureRingTest, SmallPicturesAreHeldByTheThousand) {
  // A 14 x 6 picture takes 84 + 2 * 21 = 126 bytes. The division rounds down, because no picture
  // is split between two slot buffers.
  EXPECT_EQ(ring.Capacity(), PICTURE_SLOTS * (SLOT_BYTES / (W * H + 2 * (W / 2) * (H / 2))));
  PictureRing large;
  large.FitPictures(1920, 1080);
  EXPECT_EQ(large.Capacity(), PICTURE_SLOTS);
  large.FitPictures(720, 480);
  EXPECT_EQ(large.Capacity(), 80);
}

TEST_F(PictureRingTest, AFullRingForgetsOnlyTheOldest) {
  const int64_t c = ring.Capacity();
  ring.EmptyAt(20);
  StoreCopies(c);
  ExpectState(20, 20 + c - 1, 0, c - 1, c);
  // The ring is full, so frame 20 + c goes to slot 0 over frame 20. The oldest is then frame 21 in
  // slot 1, and the count stays at c.
  Store(20 + c);
  ExpectState(21, 20 + c, 1, 0, c);
  EXPECT_TRUE(Holds(ring.Slot(0), Picture(20 + c, W, H)));
}

TEST_F(PictureRingTest, TakingTheNewestEmptiesTheRing) {
  ring.EmptyAt(5);
  for (int64_t k = 5; k <= 7; ++k) Store(k);
  // The argument is a frame number and the result a slot: frame 7 was the third one stored and
  // lies in slot 2. The emptied ring goes on at number 8 from slot 0.
  EXPECT_EQ(ring.TakePicture(7), 2);
  ExpectState(8, 8, 0, 0, 0);
}

TEST_F(PictureRingTest, TakingAcrossTheWrapLosesTheOlderPictures) {
  const int64_t c = ring.Capacity();
  StoreCopies(c - 2);
  Store(c - 2);
  Store(c - 1);
  // Drops frames 0 to c - 3 and so frees slot 0 for the next store.
  EXPECT_EQ(ring.TakePicture(c - 3), c - 3);
  Store(c);  // frames c - 2, c - 1, c in slots c - 2, c - 1, 0
  ExpectState(c - 2, c, c - 2, 0, 3);
  // Frame c - 2 is older than the one taken and is lost with it. Only frame c remains, in slot 0
  // behind the wrap.
  const int32_t slot = ring.TakePicture(c - 1);
  EXPECT_EQ(slot, c - 1);
  EXPECT_TRUE(Holds(ring.Slot(slot), Picture(c - 1, W, H)));
  ExpectState(c, c, 0, 0, 1);
  EXPECT_TRUE(Holds(ring.Slot(0), Picture(c, W, H)));
}

// 6 x 14 has the same 84 luma bytes as 14 x 6, so the sides have to be compared, not the byte
// counts. The call returns false, yet the picture takes a slot and counts, here filled with luma
// 16 and chroma 128.
TEST_F(PictureRingTest, APictureOfAnotherSizeIsStoredBlack) {
  const Picture other(1, H, W);  // as many pixels, in other rows
  EXPECT_FALSE(ring.StorePicture(H, W, other.Planes()));
  const PicturePlanes slot = ring.Slot(0);
  for (int i = 0; i < W * H; ++i) ASSERT_EQ(slot.y[i], 16);
  for (int i = 0; i < (W / 2) * (H / 2); ++i) ASSERT_TRUE(slot.u[i] == 128 && slot.v[i] == 128);
  EXPECT_EQ(ring.picture_count, 1);
}

// The slot layout: luma followed by both chroma planes, pictures back to
// back within a buffer, and larger pictures growing the buffers. Odd sizes
// read (w / 2) x (h / 2) chroma bytes, no more.
class PictureRingLayoutTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// The second picture is stored before the first is compared, so an overlap of the two would show.
// For 13 x 9 the planes start at offsets 0, 117 and 117 + 24 = 141.
TEST_P(PictureRingLayoutTest, HoldsThePlanesWhole) {
  const auto [w, h] = GetParam();
  PictureRing ring;
  ring.FitPictures(w, h);
  const Picture first(1, w, h), second(2, w, h);
  ASSERT_TRUE(ring.StorePicture(w, h, first.Planes()));
  ASSERT_TRUE(ring.StorePicture(w, h, second.Planes()));
  EXPECT_TRUE(Holds(ring.Slot(0), first));
  EXPECT_TRUE(Holds(ring.Slot(1), second));
  const PicturePlanes slot = ring.Slot(0);
  const int64_t luma = int64_t{w} * h;
  EXPECT_EQ(slot.u - slot.y, luma);
  EXPECT_EQ(slot.v - slot.y, luma + int64_t{w / 2} * (h / 2));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureRingLayoutTest,
                         ::testing::Values(std::pair{720, 480}, std::pair{13, 9}, std::pair{2048, 1024},
                                           std::pair{2048, 1025}, std::pair{1921, 1081}),
                         [](const auto& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
}  // namespace zf
