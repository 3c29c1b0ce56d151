/*
 * Converts palette entries from YCrCb to RGB in integer arithmetic and joins the sixteen results
 * into one line of text.
 */
#include "agents/zfvorbis/dvd/palette.h"

#include <algorithm>
#include <cstdio>

namespace zf {
namespace {

// Coefficients scaled by 256, rounded to the nearest.
int Clamp(int scaled) { return std::clamp((scaled + 128) >> 8, 0, 255); }

}  // namespace

uint32_t PaletteRgb(uint32_t entry) {
  const int y = static_cast<int>((entry >> 16) & 0xFF) - 16;
  const int cr = static_cast<int>((entry >> 8) & 0xFF) - 128;
  const int cb = static_cast<int>(entry & 0xFF) - 128;
  // Entry 0x00EB8080 has y = 219 and no chroma: 298 * 219 = 65262, which Clamp rounds to 255 in
  // all three channels, white.
  const int r = Clamp(298 * y + 409 * cr);
  const int g = Clamp(298 * y - 100 * cb - 208 * cr);
  const int b = Clamp(298 * y + 516 * cb);
  return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

std::string PaletteText(const std::array<uint32_t, 16>& palette) {
  std::string text = "palette:";
  for (size_t i = 0; i < palette.size(); ++i) {
    char colour[16];
    // The longest piece is a comma, a space and six digits, which fits the buffer with its
    // terminator.
    std::snprintf(colour, sizeof colour, "%s %06x", i == 0 ? "" : ",", static_cast<unsigned>(PaletteRgb(palette[i])));
    text += colour;
  }
  return text + "\n";
}

}  // namespace zf
