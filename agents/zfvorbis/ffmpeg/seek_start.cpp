/*
 * Turns a step back of zero into one second, doubles larger ones.
 */
#include "agents/zfvorbis/ffmpeg/seek_start.h"

#include "agents/zfvorbis/ffmpeg/time.h"

namespace zf {

int64_t NextStepBack(int64_t back, AVRational time_base) { return back > 0 ? 2 * back : UnitsIn(1, time_base); }

}  // namespace zf
