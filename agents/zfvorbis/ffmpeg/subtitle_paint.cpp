/*
 * Blends a bitmap subtitle rectangle into the picture in place. The palette is converted to Y'CbCr
 * once and the rectangle cut to the picture; then luma is blended pixel by pixel and chroma once
 * for each two-by-two block. Nothing is kept between calls, so rectangles painted one after
 * another lie over each other in call order.
 */
#include "agents/zfvorbis/ffmpeg/subtitle_paint.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zf {
namespace {

constexpr int OPAQUE = 255;
constexpr int HIGH_DEFINITION_LINES = 576;

struct PaintColour {
  int y, u, v, alpha;
};

// Studio-range Y'CbCr of an 8-bit RGB colour, coefficients scaled by 256.
PaintColour ToPaintColour(uint32_t argb, bool high_definition) {
  const int a = static_cast<int>(argb >> 24);
  const int r = static_cast<int>((argb >> 16) & 0xFF);
  const int g = static_cast<int>((argb >> 8) & 0xFF);
  const int b = static_cast<int>(argb & 0xFF);
  if (high_definition) {
    return {16 + ((47 * r + 157 * g + 16 * b + 128) >> 8), 128 + ((-26 * r - 87 * g + 112 * b + 128) >> 8),
            128 + ((112 * r - 102 * g - 10 * b + 128) >> 8), a};
  }
  // The luma weights add up to 220 in both sets, so white gives 16 + ((220 * 255 + 128) >> 8) =
  // 235.
  return {16 + ((66 * r + 129 * g + 25 * b + 128) >> 8), 128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8),
          128 + ((112 * r - 94 * g - 18 * b + 128) >> 8), a};
}

// Adding half of `full` rounds to nearest: 235 over 16 at alpha 128 of 255 gives (2032 + 30080 +
// 127) / 255 = 126.
uint8_t Blend(int under, int over, int alpha, int full) {
  return static_cast<uint8_t>((under * (full - alpha) + over * alpha + full / 2) / full);
}

}  // namespace

void PaintSubtitle(const AVSubtitleRect& rect, int width, int height, const PicturePlanes& planes) {
  if (rect.type != SUBTITLE_BITMAP || !rect.data[0] || !rect.data[1] || rect.nb_colors <= 0) return;
  const bool high_definition = height > HIGH_DEFINITION_LINES;
  // All 256 entries exist and start transparent, so an index at or above nb_colors stays in bounds
  // and paints nothing.
  std::array<PaintColour, 256> palette{};
  const auto* colours = reinterpret_cast<const uint32_t*>(rect.data[1]);
  for (int i = 0; i < std::min(rect.nb_colors, 256); ++i) palette[i] = ToPaintColour(colours[i], high_definition);

  // The part of the picture the rectangle covers.
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  // Summed in 64 bits, so the addition cannot overflow before the cut.
  const int right = std::min<int64_t>(int64_t{rect.x} + rect.w, width);
  const int bottom = std::min<int64_t>(int64_t{rect.y} + rect.h, height);
  if (left >= right || top >= bottom) return;
  auto colour_at = [&](int x, int y) -> const PaintColour& {
    return palette[rect.data[0][static_cast<ptrdiff_t>(y - rect.y) * rect.linesize[0] + (x - rect.x)]];
  };

  for (int y = top; y < bottom; ++y) {
    uint8_t* luma = planes.y + static_cast<size_t>(y) * width;
    for (int x = left; x < right; ++x) {
      const PaintColour& c = colour_at(x, y);
      luma[x] = Blend(luma[x], c.y, c.alpha, OPAQUE);
    }
  }
  // Each chroma sample takes the four pixels over it; those outside the
  // rectangle are transparent.
  const int chroma_width = width / 2;
  // Rounding down at the start and up at the end takes in blocks covered only in part: columns 3
  // to 5 touch chroma samples 1 and 2.
  for (int cy = top / 2; cy < (bottom + 1) / 2; ++cy) {
    for (int cx = left / 2; cx < (right + 1) / 2; ++cx) {
      int alpha = 0;
      int u = 0;
      int v = 0;
      for (int y = 2 * cy; y < 2 * cy + 2; ++y) {
        for (int x = 2 * cx; x < 2 * cx + 2; ++x) {
          if (x < left || x >= right || y < top || y >= bottom) continue;
          const PaintColour& c = colour_at(x, y);
          alpha += c.alpha;
          // Weighting by alpha keeps the colour of transparent pixels out of the sum. Two opaque
          // pixels with u 200 over a sample of 128 give (128 * 510 + 102000 + 510) / 1020 = 164.
          u += c.u * c.alpha;
          v += c.v * c.alpha;
        }
      }
      if (alpha == 0) continue;
      const size_t at = static_cast<size_t>(cy) * chroma_width + cx;
      // The average of the four, blended with weight alpha / 4.
      const int full = 4 * OPAQUE;
      planes.u[at] = static_cast<uint8_t>((planes.u[at] * (full - alpha) + u + full / 2) / full);
      planes.v[at] = static_cast<uint8_t>((planes.v[at] * (full - alpha) + v + full / 2) / full);
    }
  }
}

}  // namespace zf
