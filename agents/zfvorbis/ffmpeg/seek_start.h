#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_SEEK_START_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_SEEK_START_H_

// Where a read that seeks begins, for pictures, sound and subtitles: one
// policy with its thresholds, each stream taking the shape it needs.

#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

namespace zf {

// A request further ahead than this of what has been read is reached by a
// seek rather than by reading everything up to it.
inline constexpr int64_t SEEK_AHEAD_SECONDS = 5;

// Subtitles are read again from this long before the picture after a jump
// back, or far ahead: a subtitle lasts seconds, and its packet is all there
// is of it, so a seek that lands after it would lose it for its whole
// time on screen. One that began longer ago than this is not shown until
// the next one.
inline constexpr int64_t SUBTITLE_LOOK_BACK_SECONDS = 30;

// The steps back from a target that a seek of pictures or sound tries while
// the container lands after it: a second, then twice as far each time. The
// pictures try the target itself first (a key frame at or before it is
// where decoding begins); the sound's target lies before its block by its
// decoder's pre-roll already, so its first step is the second.
int64_t NextStepBack(int64_t back, AVRational time_base);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_SEEK_START_H_
