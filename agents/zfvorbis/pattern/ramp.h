#ifndef ZF_AGENTS_ZFVORBIS_PATTERN_RAMP_H_
#define ZF_AGENTS_ZFVORBIS_PATTERN_RAMP_H_

#include <cstdint>
#include <vector>

#include "agents/zfvorbis/pattern/backend.h"

namespace zf {

// A pattern whose every byte and sample follows from its position, for exact
// checks. Picture k: Y(x, y) = (x + y + k) mod 256, U(x, y) = (2x + k) mod
// 256, V(x, y) = (2y + k) mod 256, with x and y counted in each plane's own
// samples. Sample frame i: left (i mod 65536) - 32768, right
// 32767 - (i mod 65536).
class RampPattern : public PatternBackend {
 public:
  explicit RampPattern(const PatternOptions& options);

  void ReadAudio(int64_t first, int32_t frames, int16_t* samples) override;

 protected:
  void DrawPicture(int64_t index, const PicturePlanes& planes) override;

 private:
  // 0, 1, ..., 255, 0, 1, ... over 256 + width bytes: a luma row is a window
  // of it.
  std::vector<uint8_t> ramp;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_PATTERN_RAMP_H_
