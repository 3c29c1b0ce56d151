/*
 * Overrides libavutil's processor count for the whole process; unset or below 1, detection stands.
 */
#include "agents/ffmpeg/processors_seen.h"

#include <cstdlib>

extern "C" {
#include <libavutil/cpu.h>
}

namespace zf::test {

void SetProcessorsSeen() {
  if (const char* processors = std::getenv("ZF_TEST_PROCESSORS")) av_cpu_force_count(std::atoi(processors));
}

}  // namespace zf::test
