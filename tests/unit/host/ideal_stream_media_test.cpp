// The library through its six functions over a media file, against the
// ideal stream as ffmpeg decodes it playing the file through: random frames
// and sample ranges, forward and back, interleaved.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "agents/ffmpeg/fixture.h"
#include "host/host_api.h"

namespace zf::test {
namespace {

// The assertions stream this text after <<, which gtest evaluates only when a check fails, so it
// is read right after the failing call.
std::string LastError() {
  char text[1024];
  aac_log(text, sizeof text);
  return text;
}

TEST(IdealStreamMedia, ServesTheFileAsFfmpegDecodesItInAnyOrder) {
  MediaFolder media;
  // AAC without noise substitution decodes the same from any start.
  const std::string file =
      media.Make("film.mp4", PATTERN + "320x240:rate=25" + TONES +
                                 " -t 4 -c:v libx264 -preset veryfast -bf 3 -g 30 -c:a aac -aac_pns 0");
  const DecodedPictures pictures = media.Pictures(file);
  const std::vector<int16_t> sound = media.Sound(file, 48000);
  // An offset in sample frames, not in single values: the clip's sample s is compared with
  // position lead + s of the decoded sound.
  const int64_t lead = media.SoundLead(file);

  AgentSettings settings;
  // The span ends inside the 4 second file: 3.6 s at 25 frames per second is 90 frames, and at
  // 48000 samples per second 172800 sample frames.
  settings.SetSpan(file, "3.6", 2);
  void* env = aac_initial();
  ConnectInfo info{};
  const int32_t slot = aac_connect(env, 0, &info);
  ASSERT_EQ(slot, 0) << LastError();
  ASSERT_EQ(info.frame_count, 90);
  ASSERT_EQ(info.sample_count, 172800);

  // The fixed seed gives the same requests on every run, so a failing step number can be
  // reproduced.
  std::mt19937 random(7);
  std::vector<uint8_t> picture(static_cast<size_t>(info.width * info.height * 3 / 2));
  std::vector<int16_t> buffer;
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step);
    if (random() % 2 == 0) {
      const int32_t n = static_cast<int32_t>(random() % info.frame_count);
      PlaneView views[3];
      ASSERT_EQ(aac_transfer(env, slot, n, views), 0) << LastError();
      uint8_t* out = picture.data();
      for (const PlaneView& view : views) {
        // Rows are copied one by one because pitch may be larger than width; out runs on across
        // the planes, leaving 320 * 240 * 3 / 2 = 115200 bytes without padding.
        for (int y = 0; y < view.height; ++y, out += view.width) {
          std::copy(view.address + y * view.pitch, view.address + y * view.pitch + view.width, out);
        }
      }
      ASSERT_TRUE(SamePicture(picture, pictures.Even(n))) << "frame " << n;
    } else {
      const int64_t first = static_cast<int64_t>(random() % info.sample_count);
      // A range may run past the clip's end: first = 172799 with count = 3 takes one sample frame
      // from the file and expects two of silence.
      const int64_t count = 1 + static_cast<int64_t>(random() % 20000);
      // The nonzero filler makes samples the call leaves unwritten show up, even where silence is
      // expected.
      buffer.assign(static_cast<size_t>(2 * count), 0x5A5A);
      const SampleRange range{first, count};
      ASSERT_EQ(aac_getframe(env, slot, buffer.data(), &range), 0) << LastError();
      for (int64_t i = 0; i < count; ++i) {
        const int64_t s = first + i;
        for (int channel = 0; channel < 2; ++channel) {
          const int16_t want = s < info.sample_count ? sound[static_cast<size_t>(2 * (lead + s) + channel)] : 0;
          ASSERT_EQ(buffer[static_cast<size_t>(2 * i + channel)], want) << "sample " << s << " channel " << channel;
        }
      }
    }
  }
  // This ends the environment as well, so env is not deleted separately.
  aac_disconnect(env, slot);
}

// Frames past the last picture show it, whether a seek reaches them first
// or the pictures before them were read.
TEST(IdealStreamMedia, FramesPastTheLastPictureShowItWhicheverWayReached) {
  MediaFolder media;
  const std::string file =
      media.Make("film.mkv", PATTERN + "160x120:rate=25 -t 2 -c:v libx264 -preset veryfast -bf 3 -g 30");
  const DecodedPictures pictures = media.Pictures(file);
  ASSERT_EQ(pictures.Count(), 50);

  AgentSettings settings;
  // The span outlasts the file: 2.6 s gives frames 0 to 64, while the pictures stop at 49.
  settings.SetSpan(file, "2.6", 2);
  // Each order gets its own connection, so the seek straight to 60 cannot profit from pictures
  // read earlier; the second order crosses the end by reading 48 and 49 first.
  for (const std::vector<int32_t>& order : {std::vector<int32_t>{60, 52, 64}, std::vector<int32_t>{48, 49, 50, 64}}) {
    void* env = aac_initial();
    ConnectInfo info{};
    const int32_t slot = aac_connect(env, 0, &info);
    ASSERT_EQ(slot, 0) << LastError();
    for (const int32_t n : order) {
      PlaneView views[3];
      ASSERT_EQ(aac_transfer(env, slot, n, views), 0) << "frame " << n << ": " << LastError();
      std::vector<uint8_t> picture;
      for (const PlaneView& view : views) {
        for (int y = 0; y < view.height; ++y) {
          picture.insert(picture.end(), view.address + y * view.pitch, view.address + y * view.pitch + view.width);
        }
      }
      // Frames 50 to 64 are all held against picture 49.
      EXPECT_TRUE(SamePicture(picture, pictures.Even(std::min(n, 49)))) << "frame " << n;
    }
    aac_disconnect(env, slot);
  }
}

}  // namespace
}  // namespace zf::test
