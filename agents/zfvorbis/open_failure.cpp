#include "agents/zfvorbis/open_failure.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug_output.h"

namespace zf {
namespace {

// The reason of the open in progress on this thread; null outside an open.
thread_local char* recording = nullptr;

}  // namespace

OpenFailureScope::OpenFailureScope(char (&reason)[OPEN_FAILURE_BYTES]) : previous(recording) {
  reason[0] = '\0';
  recording = reason;
}

OpenFailureScope::~OpenFailureScope() { recording = previous; }

void ReportOpenFailure(const char* format, ...) {
  char text[OPEN_FAILURE_BYTES];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (recording && recording[0] == '\0') std::snprintf(recording, OPEN_FAILURE_BYTES, "%s", text);
  DebugOutput("zfVorbis: %s\n", text);
}

bool OpenHasFailed() { return recording && recording[0] != '\0'; }

}  // namespace zf
