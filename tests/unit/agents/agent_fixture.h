#ifndef ZF_TESTS_UNIT_AGENTS_AGENT_FIXTURE_H_
#define ZF_TESTS_UNIT_AGENTS_AGENT_FIXTURE_H_

// Tests that drive the decoding agent through its four functions, as the
// library does. The stream a test opens is closed when it ends.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "agent_settings.h"
#include "source/agent_api.h"

namespace zf::test {

// What the open call left in its three in/out values.
struct OpenedFormat {
  int width = 720;
  int height = 480;
  int audio_rate = 48000;
};

// One delivery call and what it wrote.
struct Delivery {
  int result = 0;
  unsigned char* planes[3] = {};
  int width = 0;
  int height = 0;
  short* audio = nullptr;
  int count = 0;

  // The picture's three planes back to back, as a decoding to 4:2:0
  // holds them: the agent's planes need not lie so.
  std::vector<uint8_t> Picture() const {
    const size_t luma = static_cast<size_t>(width) * height;
    const size_t chroma = static_cast<size_t>(width / 2) * (height / 2);
    std::vector<uint8_t> picture(planes[0], planes[0] + luma);
    picture.insert(picture.end(), planes[1], planes[1] + chroma);
    picture.insert(picture.end(), planes[2], planes[2] + chroma);
    return picture;
  }

  // Sample frame i's left or right value.
  int Left(int i) const { return audio[2 * i]; }
  int Right(int i) const { return audio[2 * i + 1]; }
};

// The ramp pattern's values.
inline uint8_t RampLuma(int x, int y, int64_t k) { return static_cast<uint8_t>(x + y + k); }
inline uint8_t RampU(int x, int64_t k) { return static_cast<uint8_t>(2 * x + k); }
inline uint8_t RampV(int y, int64_t k) { return static_cast<uint8_t>(2 * y + k); }
inline int RampLeft(int64_t i) { return static_cast<int>(i & 0xFFFF) - 32768; }
inline int RampRight(int64_t i) { return 32767 - static_cast<int>(i & 0xFFFF); }

class AgentTest : public ::testing::Test {
 protected:
  void TearDown() override { v_vorbisfile_disconnect_func(); }

  // Writes `path` and opens the agent as the library does, proposing the
  // 720 x 480 picture and the audio rate `audio_rate`.
  OpenedFormat Open(const char* path, int fps = 0, int audio_rate = 48000) {
    settings.SetPath(path);
    OpenedFormat format;
    format.audio_rate = audio_rate;
    v_vorbisfile_run_func(0, 0, 0, 0, &format.width, &format.height, fps, &format.audio_rate);
    return format;
  }

  static Delivery Deliver() {
    Delivery d;
    d.result = v_vorbisfile_transform_func(d.planes, &d.width, &d.height, &d.audio, &d.count);
    return d;
  }

  AgentSettings settings;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AGENTS_AGENT_FIXTURE_H_
