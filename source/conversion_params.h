#ifndef ZF_SOURCE_CONVERSION_PARAMS_H_
#define ZF_SOURCE_CONVERSION_PARAMS_H_

#include <cstdint>

#include "source/agent_api.h"

namespace zf {

// Bytes of the path text, terminator included.
inline constexpr int32_t PATH_BYTES = 256;

// The frame rates the `fps` index selects (FRAME_RATE_TABLE), each the
// double nearest to its fraction: 24000/1001, 24, 25, 30000/1001, 30, 50,
// 60000/1001, 60, 48.
struct FrameRates {
  double rate[FRAME_RATE_COUNT];

  constexpr FrameRates() : rate() {
    for (int i = 0; i < FRAME_RATE_COUNT; ++i) {
      rate[i] = static_cast<double>(FRAME_RATE_TABLE[i].num) / FRAME_RATE_TABLE[i].den;
    }
  }
  constexpr double operator[](int i) const { return rate[i]; }
};
inline constexpr FrameRates FRAME_RATES;

// What the host asks to open, read from the settings store at every connect.
struct ConversionParams {
  char path[PATH_BYTES];  // up to 255 characters, zero-terminated
  int32_t audio;
  int32_t subtitle;
  int32_t title_set;
  int32_t title;
  double start;  // seconds
  double end;    // seconds
  int32_t force;
  int32_t synth;
  int32_t fps;  // index into FRAME_RATES, 0 to FRAME_RATE_COUNT - 1
};

// The one set of the library. Read by the agent source while it is built.
extern ConversionParams conversion_params;

// Empties `path` and sets every number to 0.
void ResetConversionParams();

// Resets the set, then reads each value from the key
// "Software\\zarfo\\Param\\<name>" (names: path, audio, subtitle,
// "title set", title, start, end, force, synth, fps). A missing or unreadable
// key, or a text of 256 characters or more, leaves its field as reset (path
// empty). Integers read as decimal digits, start and end as decimal numbers
// (decimal_text.h); trailing characters are ignored. An fps outside the
// table is taken as 0. Raises std::bad_alloc when memory runs out (a
// connect then fails with "Out of memory"); fails in no other way.
void ReadConversionParams();

}  // namespace zf

#endif  // ZF_SOURCE_CONVERSION_PARAMS_H_
