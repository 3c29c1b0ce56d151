/*
 * Computes pictures and sound from position alone, so that a reader can check each byte; pictures
 * are built from whole-row copies and fills.
 */
#include "agents/zfvorbis/pattern/ramp.h"

#include <cstring>

namespace zf {

// A window starts at 0 to 255 and is `width` long, so 256 + width bytes hold every one.
RampPattern::RampPattern(const PatternOptions& options) : PatternBackend(options), ramp(256 + options.width) {
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i);
}

void RampPattern::DrawPicture(int64_t index, const PicturePlanes& planes) {
  const int width = format.width;
  const int chroma_width = width / 2;
  const int chroma_height = format.height / 2;
  // Keeps the index modulo 256, so the pictures repeat after 256.
  const auto k = static_cast<uint8_t>(index);
  for (int y = 0; y < format.height; ++y) {
    std::memcpy(planes.y + static_cast<size_t>(y) * width, &ramp[static_cast<uint8_t>(y + k)], width);
  }
  uint8_t* u = planes.u;
  for (int x = 0; x < chroma_width; ++x) u[x] = static_cast<uint8_t>(2 * x + k);
  // Starts at row 1, because row 0 is the source of the copies.
  for (int y = 1; y < chroma_height; ++y) std::memcpy(u + static_cast<size_t>(y) * chroma_width, u, chroma_width);
  for (int y = 0; y < chroma_height; ++y) {
    std::memset(planes.v + static_cast<size_t>(y) * chroma_width, static_cast<uint8_t>(2 * y + k), chroma_width);
  }
}

void RampPattern::ReadAudio(int64_t first, int32_t frames, int16_t* samples) {
  for (int32_t i = 0; i < frames; ++i) {
    // The mask keeps phase within 0 to 65535, so both channels fit 16 bits: phase 0 gives -32768
    // and 32767.
    const auto phase = static_cast<int32_t>((first + i) & 0xFFFF);
    samples[2 * i] = static_cast<int16_t>(phase - 32768);
    samples[2 * i + 1] = static_cast<int16_t>(32767 - phase);
  }
}

}  // namespace zf
