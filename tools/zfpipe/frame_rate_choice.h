#ifndef ZF_TOOLS_ZFPIPE_FRAME_RATE_CHOICE_H_
#define ZF_TOOLS_ZFPIPE_FRAME_RATE_CHOICE_H_

#include <cstdint>
#include <string>

namespace zf {

// The frame-rate index for `text` as a user writes a rate: an index into
// the table (0 to FRAME_RATE_COUNT - 1), a fraction N/D of the same value as
// a table rate (24000/1001, 50/1), or a decimal number that is a table rate
// rounded to its digits (23.976, 23.98, 29.97, 59.94, 25, 50.0); of two
// that round to it, the nearer. False for any other text.
bool ParseFrameRate(const char* text, int* index);

// The table's rates as --help and a refused --fps list them: "23.976
// (24000/1001), 24, 25, ...".
std::string FrameRateList();

// The rate of index `fps` as people write it: "23.976", "25", "59.94".
std::string FrameRateName(int fps);

// The index of the table rate nearest to num / den pictures per second (num
// and den from 1 to 2^31 - 1), and whether it is that rate exactly.
int NearestFrameRate(int64_t num, int64_t den, bool* exact);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_FRAME_RATE_CHOICE_H_
