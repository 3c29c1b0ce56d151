#ifndef ZF_PLATFORM_DEBUG_OUTPUT_SYSTEM_H_
#define ZF_PLATFORM_DEBUG_OUTPUT_SYSTEM_H_

#include <cstdarg>

#include "platform/debug_output.h"

// What each platform supplies to the debug output: the formatting rules and
// the system sink.

namespace zf {

// Formats `format` with `args` into `text`, cut to DEBUG_TEXT_BYTES - 1
// characters and always zero-terminated.
void FormatDebugText(char (&text)[DEBUG_TEXT_BYTES], const char* format, va_list args);

// Writes one formatted diagnostic where the platform sends them.
void WriteSystemDebugText(const char* text);

}  // namespace zf

#endif  // ZF_PLATFORM_DEBUG_OUTPUT_SYSTEM_H_
