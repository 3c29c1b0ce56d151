/*
 * Draws the picture and tone of the bars pattern. The constructor paints the bars and the empty
 * band once into `background`, laid out as Y, then U, then V. DrawPicture copies that into the
 * planes and then paints the square and the picture number in luma alone, which works because the
 * band's chroma is neutral. Audio depends only on the sample position, so any range can be read in
 * any order.
 */
#include "agents/zfvorbis/pattern/bars.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zf {
namespace {

struct Colour {
  uint8_t y, u, v;
};

// 75% bars, studio range: white, yellow, cyan, green, magenta, red, blue.
constexpr Colour BARS[7] = {{180, 128, 128}, {162, 44, 142}, {131, 156, 44}, {112, 72, 58},
                            {84, 184, 198},  {65, 100, 212}, {35, 212, 114}};
constexpr Colour BLACK = {16, 128, 128};
constexpr uint8_t WHITE_LUMA = 235;

// Digits 0 to 9 in a 3 x 5 grid, one bit per cell, the top left cell in bit 14.
constexpr uint16_t DIGIT_CELLS[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                      0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};

constexpr double TONE_HZ = 1000.0;
constexpr double TONE_LEVEL = 8192.0;

}  // namespace

BarsPattern::BarsPattern(const PatternOptions& options) : PatternBackend(options) {
  const int width = format.width;
  const int height = format.height;
  const size_t luma_bytes = static_cast<size_t>(width) * height;
  const int chroma_width = width / 2;
  const size_t chroma_bytes = static_cast<size_t>(chroma_width) * (height / 2);
  background.resize(luma_bytes + 2 * chroma_bytes);
  // Rounded down to an even row, so that no chroma row spans both bars and band: height 50 gives
  // 33, then 32.
  band_top = height * 2 / 3 / 2 * 2;
  uint8_t* u = background.data() + luma_bytes;
  uint8_t* v = u + chroma_bytes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The product is divided last, so the bars share any width and the index stays within 0 to
      // 6: at width 1920, x = 1919 gives 13433 / 1920 = 6.
      const Colour c = y < band_top ? BARS[x * 7 / width] : BLACK;
      background[static_cast<size_t>(y) * width + x] = c.y;
      if (x % 2 == 0 && y % 2 == 0) {
        const size_t at = static_cast<size_t>(y / 2) * chroma_width + x / 2;
        u[at] = c.u;
        v[at] = c.v;
      }
    }
  }
}

void BarsPattern::FillLuma(uint8_t* luma, int left, int top, int width, int height, uint8_t value) const {
  const int x0 = std::max(left, 0);
  const int x1 = std::min(left + width, format.width);
  const int y0 = std::max(top, 0);
  const int y1 = std::min(top + height, format.height);
  // The test of x0 against x1 matters: for a rectangle wholly outside the picture the difference
  // could be negative, which memset would take as a huge size.
  for (int y = y0; y < y1 && x0 < x1; ++y) std::memset(luma + static_cast<size_t>(y) * format.width + x0, value, x1 - x0);
}

void BarsPattern::DrawNumber(uint8_t* luma, int64_t number) const {
  char digits[24];
  int count = 0;
  // Digits come out lowest first and are drawn in reverse. The loop runs at least once, so that
  // picture 0 shows a "0".
  do {
    digits[count++] = static_cast<char>(number % 10);
    number /= 10;
  } while (number > 0);
  const int cell = std::max(1, format.height / 60);
  const int left = 2 * cell;
  const int top = band_top + 2 * cell;
  // Clears a box with a margin of one cell around the digits, since the square may have been
  // painted there. Each digit takes three cells and a gap, hence 4 * count + 1.
  FillLuma(luma, left - cell, top - cell, (4 * count + 1) * cell, 7 * cell, BLACK.y);
  for (int d = 0; d < count; ++d) {
    const uint16_t cells = DIGIT_CELLS[static_cast<int>(digits[count - 1 - d])];
    for (int bit = 0; bit < 15; ++bit) {
      if (cells & (0x4000 >> bit)) {
        FillLuma(luma, left + (4 * d + bit % 3) * cell, top + bit / 3 * cell, cell, cell, WHITE_LUMA);
      }
    }
  }
}

void BarsPattern::DrawPicture(int64_t index, const PicturePlanes& planes) {
  const size_t luma_bytes = static_cast<size_t>(format.width) * format.height;
  const size_t chroma_bytes = static_cast<size_t>(format.width / 2) * (format.height / 2);
  std::memcpy(planes.y, background.data(), luma_bytes);
  std::memcpy(planes.u, background.data() + luma_bytes, chroma_bytes);
  std::memcpy(planes.v, background.data() + luma_bytes + chroma_bytes, chroma_bytes);
  // The square crosses the picture in about four seconds and starts again.
  const int band = format.height - band_top;
  // For 1920x1080 the band is 360 rows, the side 180, the travel 1740 and the step 20, so the
  // square takes 88 places, from 0 to 1740, before it starts again.
  const int side = std::max(2, band / 2 / 2 * 2);
  const int travel = std::max(1, format.width - side);
  const int step = std::max(2, format.width / 96 / 2 * 2);
  const int left = static_cast<int>(index % (travel / step + 1)) * step;
  FillLuma(planes.y, left, band_top + (band - side) / 2, side, side, WHITE_LUMA);
  DrawNumber(planes.y, index);
}

void BarsPattern::ReadAudio(int64_t first, int32_t frames, int16_t* samples) {
  const int rate = format.audio_rate;
  for (int32_t i = 0; i < frames; ++i) {
    // The tone repeats every second, so the phase is taken within the second.
    const double t = static_cast<double>((first + i) % rate) / rate;
    // At 48000 Hz, sample 12 is a quarter of a cycle in and gives the peak, 8192.
    const auto value = static_cast<int16_t>(std::lround(TONE_LEVEL * std::sin(2 * std::numbers::pi * TONE_HZ * t)));
    samples[2 * i] = value;
    samples[2 * i + 1] = value;
  }
}

}  // namespace zf
