#include "convert/convert_to_yuy2_rgb.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zf {
namespace {

// Bytes of a row from `offset` on that lie within `room`, at most `n`.
size_t BytesWithin(int64_t room, int64_t offset, int64_t n) {
  return static_cast<size_t>(std::clamp<int64_t>(room - offset, 0, n));
}

// Rows are read from the last one up. The processor's prefetchers follow a
// row forwards but not the step back to the row before it, so the walk asks
// for the cache lines of rows further up while it converts the current one.
// Four lines a turn, so the loop costs less than the prefetches. A loop of
// prefetches alone has no effect the compiler must keep (GCC deletes this
// one); the empty volatile statement is such an effect.
void PrefetchRow(const uint8_t* row, int64_t bytes) {
  const uint8_t* const end = row + bytes;
  for (; row + 192 < end; row += 256) {
    __builtin_prefetch(row);
    __builtin_prefetch(row + 64);
    __builtin_prefetch(row + 128);
    __builtin_prefetch(row + 192);
    asm volatile("");
  }
  for (; row < end; row += 64) {
    __builtin_prefetch(row);
    asm volatile("");
  }
}

// Pairs of a last odd line go through in chunks of this many, their chroma
// dropped.
constexpr int LUMA_ONLY_CHUNK = 256;

// Rows are prefetched PREFETCH_AHEAD rows before they are converted, the
// same stretch as a step converts, so that the requests keep the memory busy
// without queueing behind one another and come back before they are
// needed: by the two-row kernels as they go, and for single rows by the walk
// before each chunk of this many pairs.
constexpr int PREFETCH_AHEAD = 3;
constexpr int PAIRS_PER_CHUNK = 128;

// Calls convert(k, n) for the chunks of `count` pairs of `pair_bytes` bytes,
// pairs k to k + n - 1, each after the prefetch of the same stretch of `row`
// moved by `offset` (none when `offset` is 0).
template <typename CONVERT>
void ConvertInChunks(const uint8_t* row, ptrdiff_t offset, int64_t count, int pair_bytes, CONVERT convert) {
  for (int64_t k = 0; k < count; k += PAIRS_PER_CHUNK) {
    const int n = static_cast<int>(std::min<int64_t>(PAIRS_PER_CHUNK, count - k));
    if (offset != 0) PrefetchRow(row + k * pair_bytes + offset, n * pair_bytes);
    convert(static_cast<int>(k), n);
  }
}

}  // namespace

void WalkRgbToYuy2(const VideoFrame& src, VideoFrame& dst, int32_t width, int32_t height, int bytes_per_pixel,
                   RgbToYuy2RowFn row, int matrix) {
  const int32_t lines = std::min({height, src.height, dst.height});
  const int64_t pairs = width > 0 ? (static_cast<int64_t>(width) + 1) / 2 : 0;
  const int pair_bytes = 2 * bytes_per_pixel;
  const int64_t whole = std::clamp<int64_t>(std::min<int64_t>(src.pitch / pair_bytes, dst.pitch / 4), 0, pairs);
  for (int32_t y = 0; y < lines; ++y) {
    const uint8_t* s = src.ReadPtr(PLANE_Y) + static_cast<ptrdiff_t>(lines - 1 - y) * src.pitch;
    uint8_t* d = dst.WritePtr(PLANE_Y) + static_cast<ptrdiff_t>(y) * dst.pitch;
    const ptrdiff_t ahead = y + PREFETCH_AHEAD < lines ? -PREFETCH_AHEAD * static_cast<ptrdiff_t>(src.pitch) : 0;
    ConvertInChunks(s, ahead, whole, pair_bytes,
                    [&](int k, int n) { row(s + static_cast<ptrdiff_t>(k) * pair_bytes, d + 4 * k, n, matrix); });
    // Pairs that reach past a pitch, one at a time through a copy.
    for (int64_t k = whole; k < pairs; ++k) {
      uint8_t in[8] = {};
      uint8_t out[4];
      const size_t readable = BytesWithin(src.pitch, k * pair_bytes, pair_bytes);
      if (readable > 0) std::memcpy(in, s + k * pair_bytes, readable);
      row(in, out, 1, matrix);
      const size_t writable = BytesWithin(dst.pitch, 4 * k, 4);
      if (writable > 0) std::memcpy(d + 4 * k, out, writable);
    }
  }
}

bool WalkRgbToYv12(const VideoFrame& src, VideoFrame& dst, int32_t width, int32_t height, int bytes_per_pixel,
                   RgbToYv12RowsFn rows, int matrix) {
  const int64_t pairs = width > 0 ? (static_cast<int64_t>(width) + 1) / 2 : 0;
  const int pair_bytes = 2 * bytes_per_pixel;
  const int32_t pitch_y = dst.PlanePitch(PLANE_Y);
  const int32_t pitch_uv = dst.PlanePitch(PLANE_U);
  if (src.height < height || src.pitch < pairs * pair_bytes || pitch_y < 2 * pairs || pitch_uv < pairs) {
    return false;
  }
  const int32_t lines = std::min(height, dst.height);
  const int count = static_cast<int>(pairs);
  // Output line y comes from source row height - 1 - y.
  auto source_row = [&](int32_t y) {
    return src.ReadPtr(PLANE_Y) + static_cast<ptrdiff_t>(height - 1 - y) * src.pitch;
  };
  int32_t y = 0;
  for (; y + 2 <= lines; y += 2) {
    const uint8_t* upper = source_row(y);
    const uint8_t* lower = source_row(y + 1);
    uint8_t* luma = dst.WritePtr(PLANE_Y) + static_cast<ptrdiff_t>(y) * pitch_y;
    const ptrdiff_t chroma = static_cast<ptrdiff_t>(y / 2) * pitch_uv;
    // The rows PREFETCH_AHEAD further up lie that many pitches lower in memory.
    const ptrdiff_t ahead = y + PREFETCH_AHEAD + 1 < lines ? -PREFETCH_AHEAD * static_cast<ptrdiff_t>(src.pitch) : 0;
    rows(upper, lower, luma, luma + pitch_y, dst.WritePtr(PLANE_U) + chroma, dst.WritePtr(PLANE_V) + chroma, count,
         matrix, ahead);
  }
  if (y < lines) {
    const uint8_t* s = source_row(y);
    uint8_t* luma = dst.WritePtr(PLANE_Y) + static_cast<ptrdiff_t>(y) * pitch_y;
    uint8_t u[LUMA_ONLY_CHUNK];
    uint8_t v[LUMA_ONLY_CHUNK];
    for (int k = 0; k < count; k += LUMA_ONLY_CHUNK) {
      const uint8_t* at = s + static_cast<ptrdiff_t>(k) * pair_bytes;
      rows(at, at, luma + 2 * k, luma + 2 * k, u, v, std::min(LUMA_ONLY_CHUNK, count - k), matrix, 0);
    }
  }
  return true;
}

}  // namespace zf
