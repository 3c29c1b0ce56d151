#include "convert/kernels/yv12_to_yuy2.h"

#include <emmintrin.h>

#include "framework/sse2_memory.h"

namespace zf {
namespace {

constexpr auto LOAD8 = [](const uint8_t* p) { return Load8(p); };
constexpr auto LOAD4 = [](const uint8_t* p) { return Load4(p); };

// AverageUp(max(AverageUp(near, far) - 1, 0), near) per byte.
__m128i BlendFast(__m128i n, __m128i f) {
  return _mm_avg_epu8(_mm_subs_epu8(_mm_avg_epu8(n, f), _mm_set1_epi8(1)), n);
}

// Groups two at a time (16 luma, 8 U and 8 V bytes), then a single one;
// `chroma` maps the chroma offset and the bytes to load (8 or 4) to the
// interleaved U0 V0 U1 V1 ... bytes.
template <typename Chroma>
void Row(const uint8_t* src_y, uint8_t* dst_yuy2, int groups, Chroma chroma) {
  int g = 0;
  for (; g + 2 <= groups; g += 2) {
    const __m128i y = Load16(src_y + 8 * g);
    const __m128i uv = chroma(4 * g, LOAD8);
    Store16(dst_yuy2 + 16 * g, _mm_unpacklo_epi8(y, uv));
    Store16(dst_yuy2 + 16 * g + 16, _mm_unpackhi_epi8(y, uv));
  }
  if (g < groups) Store16(dst_yuy2 + 16 * g, _mm_unpacklo_epi8(LOAD8(src_y + 8 * g), chroma(4 * g, LOAD4)));
}

}  // namespace

void Yv12ToYuy2Row_SSE2(const uint8_t* src_y, const uint8_t* src_u, const uint8_t* src_v, uint8_t* dst_yuy2,
                        int groups) {
  Row(src_y, dst_yuy2, groups,
      [&](int at, auto load) { return _mm_unpacklo_epi8(load(src_u + at), load(src_v + at)); });
}

void Yv12ToYuy2BlendFastRow_SSE2(const uint8_t* src_y, const uint8_t* near_u, const uint8_t* far_u,
                                 const uint8_t* near_v, const uint8_t* far_v, uint8_t* dst_yuy2, int groups) {
  Row(src_y, dst_yuy2, groups, [&](int at, auto load) {
    return _mm_unpacklo_epi8(BlendFast(load(near_u + at), load(far_u + at)),
                             BlendFast(load(near_v + at), load(far_v + at)));
  });
}

}  // namespace zf
