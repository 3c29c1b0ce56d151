#include "convert/convert_to_yuy2_planar.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zf {
namespace {

constexpr uint8_t NEUTRAL_CHROMA = 128;

// Copies the bytes [offset, offset + n) of a row that lie within its `room`
// (its pitch) to `dst`; the others keep what `dst` holds.
void CopyWithin(uint8_t* dst, const uint8_t* row, int64_t room, int64_t offset, int64_t n) {
  const int64_t bytes = std::clamp<int64_t>(room - offset, 0, n);
  if (bytes > 0) std::memcpy(dst, row + offset, static_cast<size_t>(bytes));
}

class PlanarWalk {
 public:
  PlanarWalk(const VideoFrame& src, VideoFrame& dst, const Yv12ToYuy2Kernels& kernels)
      : src(src), dst(dst), kernels(kernels), height(std::min(src.height, dst.height)),
        chroma_rows(src.height >> 1) {
    // The row length: rounded up to 16 where the pitch allows, so that the
    // fast forms take whole pairs of groups.
    const int64_t rounded = (static_cast<int64_t>(src.row_size) + 15) / 16 * 16;
    const int64_t length = rounded <= src.pitch ? rounded : src.row_size;
    groups = length > 0 ? (length + 7) / 8 : 0;
    // Groups whose bytes all lie within the pitches run in place; the others,
    // and every group of a picture without chroma rows, go through copies.
    const int64_t in_place =
        std::min({int64_t{src.pitch} / 8, int64_t{src.pitch_uv} / 4, int64_t{dst.pitch} / 16});
    whole_groups = chroma_rows > 0 ? std::clamp<int64_t>(in_place, 0, groups) : 0;
  }

  int32_t Height() const { return height; }

  // Writes output line `line` with chroma blended from rows `near` and
  // `far`, or taken from `near` alone when both are the same row.
  void Line(int32_t line, int32_t near, int32_t far) {
    if (line < 0 || line >= height) return;
    const uint8_t* y = src.ReadPtr(PLANE_Y) + static_cast<ptrdiff_t>(line) * src.pitch;
    uint8_t* out = dst.WritePtr(PLANE_Y) + static_cast<ptrdiff_t>(line) * dst.pitch;
    if (chroma_rows == 0) {
      for (int64_t g = 0; g < groups; ++g) StagedGroup(y, nullptr, nullptr, nullptr, nullptr, out, g);
      return;
    }
    near = std::clamp(near, 0, chroma_rows - 1);
    if (far < 0 || far >= chroma_rows) far = near;
    const uint8_t* near_u = ChromaRow(PLANE_U, near);
    const uint8_t* near_v = ChromaRow(PLANE_V, near);
    const uint8_t* far_u = ChromaRow(PLANE_U, far);
    const uint8_t* far_v = ChromaRow(PLANE_V, far);
    if (near == far) {
      kernels.plain(y, near_u, near_v, out, static_cast<int>(whole_groups));
    } else {
      kernels.blend(y, near_u, far_u, near_v, far_v, out, static_cast<int>(whole_groups));
    }
    for (int64_t g = whole_groups; g < groups; ++g) StagedGroup(y, near_u, far_u, near_v, far_v, out, g);
  }

 private:
  const uint8_t* ChromaRow(int32_t plane, int32_t row) const {
    return src.ReadPtr(plane) + static_cast<ptrdiff_t>(row) * src.pitch_uv;
  }

  // Group g of a line whose sources or output reach past a pitch, through
  // copies; null chroma rows stand for neutral chroma.
  void StagedGroup(const uint8_t* y, const uint8_t* near_u, const uint8_t* far_u, const uint8_t* near_v,
                   const uint8_t* far_v, uint8_t* out, int64_t g) const {
    uint8_t luma[8] = {};
    uint8_t chroma[4][4];
    std::memset(chroma, NEUTRAL_CHROMA, sizeof chroma);
    const uint8_t* rows[4] = {near_u, far_u, near_v, far_v};
    CopyWithin(luma, y, src.pitch, 8 * g, 8);
    for (int i = 0; i < 4; ++i) {
      if (rows[i]) {
        std::memset(chroma[i], 0, 4);
        CopyWithin(chroma[i], rows[i], src.pitch_uv, 4 * g, 4);
      }
    }
    uint8_t group[16];
    if (near_u == far_u) {
      kernels.plain(luma, chroma[0], chroma[2], group, 1);
    } else {
      kernels.blend(luma, chroma[0], chroma[1], chroma[2], chroma[3], group, 1);
    }
    const int64_t writable = std::clamp<int64_t>(dst.pitch - 16 * g, 0, 16);
    if (writable > 0) std::memcpy(out + 16 * g, group, static_cast<size_t>(writable));
  }

  const VideoFrame& src;
  VideoFrame& dst;
  const Yv12ToYuy2Kernels& kernels;
  int32_t height;
  int32_t chroma_rows;
  int64_t groups = 0;
  int64_t whole_groups = 0;
};

void Progressive(PlanarWalk& walk) {
  const int32_t h = walk.Height();
  const int32_t last = h / 2 - 1;
  walk.Line(0, 0, 0);
  walk.Line(1, 0, 0);
  walk.Line(h - 2, last, last);
  walk.Line(h - 1, last, last);
  // Each blended line leans on the chroma row nearest to it.
  for (int32_t k = 0; 2 * k < h - 4; ++k) {
    walk.Line(2 * k + 2, k + 1, k);
    walk.Line(2 * k + 3, k + 1, k + 2);
  }
}

// Even lines form one field, odd lines the other; even chroma rows belong to
// the even field.
void Interlaced(PlanarWalk& walk) {
  const int32_t h = walk.Height();
  const int32_t even_last = h / 2 - 2;
  const int32_t odd_last = h / 2 - 1;
  walk.Line(0, 0, 0);
  walk.Line(2, 0, 0);
  walk.Line(1, 1, 1);
  walk.Line(3, 1, 1);
  walk.Line(h - 4, even_last, even_last);
  walk.Line(h - 2, even_last, even_last);
  walk.Line(h - 3, odd_last, odd_last);
  walk.Line(h - 1, odd_last, odd_last);
  for (int32_t l = 4; l < h - 4; l += 4) {
    const int32_t j = (l - 4) / 2;
    walk.Line(l, j + 2, j);
    walk.Line(l + 2, j + 2, j + 4);
    walk.Line(l + 1, j + 3, j + 1);
    walk.Line(l + 3, j + 3, j + 5);
  }
}

}  // namespace

void WalkPlanarToYuy2(const VideoFrame& src, VideoFrame& dst, bool interlaced, const Yv12ToYuy2Kernels& kernels) {
  PlanarWalk walk(src, dst, kernels);
  if (interlaced) {
    Interlaced(walk);
  } else {
    Progressive(walk);
  }
}

}  // namespace zf
