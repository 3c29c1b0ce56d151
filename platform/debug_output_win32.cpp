#include "platform/debug_output_system.h"

#include <windows.h>

namespace zf {

void FormatDebugText(char (&text)[DEBUG_TEXT_BYTES], const char* format, va_list args) {
  // The system formatter writes at most 1024 characters, well inside the buffer.
  wvsprintfA(text, format, args);
  text[DEBUG_TEXT_BYTES - 1] = '\0';
}

void WriteSystemDebugText(const char* text) { OutputDebugStringA(text); }

}  // namespace zf
