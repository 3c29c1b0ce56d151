/*
 * Does nothing, so tests can call it without checking the platform.
 */
#include "agents/ffmpeg/processors_seen.h"

namespace zf::test {

void SetProcessorsSeen() {}

}  // namespace zf::test
