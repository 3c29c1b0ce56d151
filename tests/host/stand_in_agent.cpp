// A decoding agent as a third party may write one: the four handle-free
// functions and nothing of our own, over one stream for the process.
// Picture k (25 a second from 0, 32 x 16) has every luma byte k mod 256 and
// grey chroma; sample frame s of its sound (48,000 a second) is s mod
// 32768 on the left and its negation on the right.

#include <cmath>
#include <cstdint>
#include <vector>

#include "source/agent_api.h"

namespace {

constexpr int WIDTH = 32;
constexpr int HEIGHT = 16;
constexpr int SAMPLES_PER_PICTURE = 1920;

int64_t position = 0;  // the next picture
std::vector<unsigned char> picture(WIDTH * HEIGHT * 3 / 2);
std::vector<short> sound(2 * SAMPLES_PER_PICTURE);

}  // namespace

extern "C" {

int v_vorbisfile_run_func(int, int, int, int, int* width, int* height, int, int* audio_rate) {
  *width = WIDTH;
  *height = HEIGHT;
  *audio_rate = 48000;
  position = 0;
  return 1;
}

void v_vorbisfile_skip_func(double seconds) { position = static_cast<int64_t>(std::floor(seconds * 25)); }

int v_vorbisfile_transform_func(unsigned char** planes, int* width, int* height, short** audio, int* count) {
  for (int i = 0; i < WIDTH * HEIGHT; ++i) picture[i] = static_cast<unsigned char>(position);
  for (int i = WIDTH * HEIGHT; i < WIDTH * HEIGHT * 3 / 2; ++i) picture[i] = 128;
  for (int s = 0; s < SAMPLES_PER_PICTURE; ++s) {
    const auto value = static_cast<short>((position * SAMPLES_PER_PICTURE + s) % 32768);
    sound[2 * s] = value;
    sound[2 * s + 1] = static_cast<short>(-value);
  }
  ++position;
  planes[0] = picture.data();
  planes[1] = planes[0] + WIDTH * HEIGHT;
  planes[2] = planes[1] + WIDTH * HEIGHT / 4;
  *width = WIDTH;
  *height = HEIGHT;
  *audio = sound.data();
  *count = static_cast<int>(sound.size());
  return 1;
}

void v_vorbisfile_disconnect_func() {}

}  // extern "C"
