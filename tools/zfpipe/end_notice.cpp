/*
 * Words the notice of a source's end, one way for a run that stops there and another for one that
 * goes on.
 */
#include "tools/zfpipe/end_notice.h"

#include <cstdio>

namespace zf {

std::string EndNotice(double seconds, int64_t repeated, bool stops) {
  char text[160];
  if (stops) {
    std::snprintf(text, sizeof text, "the source ends at %.3f s; the run stops there", seconds);
  } else {
    // One gives "1 frame repeats", twelve "12 frames repeat".
    std::snprintf(text, sizeof text, "the source ends at %.3f s; %lld frame%s repeat%s its last picture", seconds,
                  static_cast<long long>(repeated), repeated == 1 ? "" : "s", repeated == 1 ? "s" : "");
  }
  return text;
}

}  // namespace zf
