#ifndef ZF_AGENTS_ZFVORBIS_PATTERN_PATH_H_
#define ZF_AGENTS_ZFVORBIS_PATTERN_PATH_H_

#include <cstdint>
#include <string>

#include "agents/zfvorbis/media_backend.h"

namespace zf {

inline constexpr char PATTERN_PREFIX[] = "pattern:";

// Limits of what a pattern serves.
inline constexpr int PATTERN_MAX_SIDE = 8192;
inline constexpr int PATTERN_MAX_AUDIO_RATE = 1000000;

// What a pattern path asks for.
struct PatternOptions {
  std::string name;
  int width = 0;
  int height = 0;
  int audio_rate = 0;
  int64_t frames = -1;  // pictures in the stream; -1: no end
  int fps = 0;          // the frame-rate index the pictures are counted at
};

// Parses "pattern:NAME" followed by any of ",size=WxH", ",rate=N" (0: no
// audio) and ",frames=N", in any order, the last of a kind counting. Size
// and rate default to those of `request`. The size must be even on both
// sides, 2 to PATTERN_MAX_SIDE, or 0x0 for sound without pictures; the rate
// 0 to PATTERN_MAX_AUDIO_RATE, and not 0 with a size of 0x0.
// False, with the reason in `why`, for anything else.
bool ParsePatternPath(const std::string& path, const OpenRequest& request, PatternOptions* options,
                      std::string* why);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_PATTERN_PATH_H_
