#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_TIME_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_TIME_H_

// Exact time arithmetic between the output's pictures and samples and a
// file's time stamps. Positions count from the presentation time of the
// file's first picture: output picture k is on screen k / rate seconds after
// it, output sample frame s is s / audio rate seconds after it.

#include <cstdint>

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

namespace zf {

// The units of `time_base` in `seconds`, at least 1.
int64_t UnitsIn(int64_t seconds, AVRational time_base);

// Output pictures per second for a frame-rate index, as the exact fraction
// of FRAME_RATE_TABLE; an index outside it counts as 0.
AVRational PictureRate(int fps);

// The latest time stamp, in `time_base` units after the first picture, of a
// source picture that is on screen `after` pictures at `rate` after `ticks`
// (100 ns units; both 0 or more): a player shows the latest picture whose
// time is not after the instant. A time stamp up to half a unit of the time
// base late (and at most 1 ms) still counts, since containers round their
// time stamps to their unit.
int64_t LatestShownAt(int64_t ticks, int64_t after, AVRational rate, AVRational time_base);

// The sample frame at `rate` on which the instant `after` pictures at
// `picture_rate` after `ticks` (100 ns units) falls: rounded down.
int64_t SampleAt(int64_t ticks, int64_t after, AVRational picture_rate, int rate);

// The time from `from` (in units of `from_base`) to `to` (in units of
// `to_base`), counted in sample frames at `rate` and rounded to the nearest.
int64_t SamplesBetween(int64_t from, AVRational from_base, int64_t to, AVRational to_base, int rate);

// The time stamp in units of `to_base` that lies `samples` sample frames at
// `rate` after `from` (in units of `from_base`), rounded down.
int64_t TimestampAfter(int64_t from, AVRational from_base, int64_t samples, int rate, AVRational to_base);

// The point `grid` + k * `step` (k any whole number, step > 0) nearest to
// `position`; of two as near, the later.
int64_t NearestOnGrid(int64_t position, int64_t grid, int64_t step);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_TIME_H_
