#include "agents/zfvorbis/ffmpeg/log.h"

#include <cstdarg>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

constexpr int LINE_BYTES = 1024;

// Called from the decoders' threads too; everything it uses is its own.
void ForwardLibraryMessage(void* source, int level, const char* format, va_list args) {
  if (level > AV_LOG_WARNING) return;
  char line[LINE_BYTES];
  int print_prefix = 1;
  av_log_format_line2(source, level, format, args, line, sizeof line, &print_prefix);
  DebugOutput("zfVorbis: %s", line);
}

}  // namespace

LibraryLogRoute::LibraryLogRoute() { av_log_set_callback(ForwardLibraryMessage); }

LibraryLogRoute::~LibraryLogRoute() { av_log_set_callback(av_log_default_callback); }

}  // namespace zf
