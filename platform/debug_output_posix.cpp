#include "platform/debug_output_system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zf {

void FormatDebugText(char (&text)[DEBUG_TEXT_BYTES], const char* format, va_list args) {
  if (std::vsnprintf(text, DEBUG_TEXT_BYTES, format, args) < 0) text[0] = '\0';
}

// $ZARFO_DEBUG names the sink: "stderr", or a file that each text is
// appended to. Unset (or empty), diagnostics go nowhere, as on a system
// without a debugger attached. Each text ends a line.
void WriteSystemDebugText(const char* text) {
  const char* target = std::getenv("ZARFO_DEBUG");
  if (!target || !*target) return;
  const bool to_stderr = std::strcmp(target, "stderr") == 0;
  std::FILE* out = to_stderr ? stderr : std::fopen(target, "a");
  if (!out) return;
  const size_t length = std::strlen(text);
  std::fputs(text, out);
  if (length == 0 || text[length - 1] != '\n') std::fputc('\n', out);
  if (to_stderr) {
    std::fflush(out);
  } else {
    std::fclose(out);
  }
}

}  // namespace zf
