#ifndef ZF_TOOLS_ZFPIPE_END_NOTICE_H_
#define ZF_TOOLS_ZFPIPE_END_NOTICE_H_

#include <cstdint>
#include <string>

namespace zf {

// The one notice of a span that runs past the end of its source, however
// that end is known: from the source's description before the connect, or
// from the deliveries that stopped coming during the run (a file cut
// short, damaged or changed under the reader). `seconds` is where the
// source ends, counted as --start and --end count; `repeated` the frames of
// the span from there, which show the last picture (with silence after the
// sound); `stops` says that the run ends there instead (--stop-at-end).
// "the source ends at 30.030 s; 12 frames repeat its last picture".
std::string EndNotice(double seconds, int64_t repeated, bool stops);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_END_NOTICE_H_
