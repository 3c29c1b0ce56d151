#ifndef ZF_AGENTS_ZFVORBIS_PATTERN_BARS_H_
#define ZF_AGENTS_ZFVORBIS_PATTERN_BARS_H_

#include <cstdint>
#include <vector>

#include "agents/zfvorbis/pattern/backend.h"

namespace zf {

// A pattern for people: seven colour bars over the upper two thirds, and
// below them a black band with a white square that moves from picture to
// picture and the picture's number; the audio is a steady 1 kHz tone on
// both channels.
class BarsPattern : public PatternBackend {
 public:
  explicit BarsPattern(const PatternOptions& options);

  void ReadAudio(int64_t first, int32_t frames, int16_t* samples) override;

 protected:
  void DrawPicture(int64_t index, const PicturePlanes& planes) override;

 private:
  // Paints luma `value` over the rectangle, cut to the picture.
  void FillLuma(uint8_t* luma, int left, int top, int width, int height, uint8_t value) const;
  void DrawNumber(uint8_t* luma, int64_t number) const;

  // The bars and the empty band, drawn once; every picture starts as a copy.
  std::vector<uint8_t> background;
  int band_top;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_PATTERN_BARS_H_
