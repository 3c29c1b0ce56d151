#include "agents/zfvorbis/open_failure.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug_output.h"

namespace zf {
namespace {

char reason[1024];

}  // namespace

void ClearOpenFailure() { reason[0] = '\0'; }

void ReportOpenFailure(const char* format, ...) {
  char text[sizeof reason];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (reason[0] == '\0') std::snprintf(reason, sizeof reason, "%s", text);
  DebugOutput("zfVorbis: %s\n", text);
}

const char* OpenFailure() { return reason; }

}  // namespace zf
