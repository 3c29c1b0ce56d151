/*
 * Takes the decoding agent through one open, a few deliveries around a seek, and a close. The size
 * reported by the open is passed to every delivery, which must repeat it before its bytes are read
 * in full. No handle is passed, so all the calls act on one stream.
 */
#include "agent_delivery.h"

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "source/agent_api.h"

namespace zf::fuzz {
namespace {

// Sums the bytes, so that reading past what was handed over shows.
uint32_t Touch(const void* data, size_t bytes) {
  // Volatile keeps the compiler from dropping the reads, since callers ignore the sum.
  const auto* p = static_cast<const volatile uint8_t*>(data);
  uint32_t sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum += p[i];
  return sum;
}

// Pictures larger than this are opened but not delivered: drawing them only
// slows the run.
constexpr int64_t MOST_DELIVERED_PIXELS = 1 << 20;

void DeliverOne(int width, int height) {
  unsigned char* planes[3] = {};
  int got_width = 0;
  int got_height = 0;
  short* audio = nullptr;
  int count = -1;
  // A return of 0 ends this delivery with nothing checked.
  if (v_vorbisfile_transform_func(planes, &got_width, &got_height, &audio, &count) == 0) return;
  Require(got_width == width && got_height == height, "a delivery of another size than opened");
  Require(width == 0 || (planes[0] && planes[1] && planes[2]), "a delivery without its planes");
  Require(count >= 0 && (count == 0 || audio), "a delivery with a bad audio count");
  // Planes are read as packed rows: 720 x 480 gives 345,600 luma bytes and 86,400 for each chroma
  // plane. At 0 x 0 no plane byte is read, so null planes pass.
  const size_t luma = static_cast<size_t>(width) * height;
  Touch(planes[0], luma);
  Touch(planes[1], luma / 4);
  Touch(planes[2], luma / 4);
  Touch(audio, static_cast<size_t>(count) * sizeof(short));
}

}  // namespace

bool PlayAgent(int fps, double seek_seconds, int title, int title_set) {
  int width = 720;
  int height = 480;
  int audio_rate = 48000;
  const bool opened = v_vorbisfile_run_func(title, title_set, 0, 0, &width, &height, fps, &audio_rate) != 0;
  if (opened) {
    // Sound without pictures opens as 0 x 0.
    const bool no_pictures = width == 0 && height == 0 && audio_rate > 0;
    Require(no_pictures || (width >= 2 && height >= 2 && width % 2 == 0 && height % 2 == 0),
            "an opened picture size that is not even");
    Require(audio_rate >= 0, "a negative audio rate");
    // Widened before multiplying, so a huge size cannot overflow int.
    if (static_cast<int64_t>(width) * height <= MOST_DELIVERED_PIXELS) {
      v_vorbisfile_skip_func(0.0);
      for (int j = 0; j < 3; ++j) DeliverOne(width, height);
      v_vorbisfile_skip_func(seek_seconds);
      for (int j = 0; j < 2; ++j) DeliverOne(width, height);
    }
  }
  // Runs after a refused open as well.
  v_vorbisfile_disconnect_func();
  return opened;
}

}  // namespace zf::fuzz
