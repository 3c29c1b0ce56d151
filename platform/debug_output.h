#ifndef ZF_PLATFORM_DEBUG_OUTPUT_H_
#define ZF_PLATFORM_DEBUG_OUTPUT_H_

#include <cstdarg>

namespace zf {

// Size of the buffer one diagnostic is formatted into; longer texts are cut.
inline constexpr int DEBUG_TEXT_BYTES = 8192;

// Receives every formatted diagnostic, zero-terminated.
using DebugSink = void (*)(const char* text);

// Replaces the sink and returns the previous one. Null restores the system
// sink: the debugger output on Windows; on POSIX the target named by
// $ZARFO_DEBUG ("stderr" or a file path, appended to), silent when unset.
DebugSink SetDebugSink(DebugSink sink);

// Formats `format` with `args` into a DEBUG_TEXT_BYTES buffer (the Windows
// formatting rules on Windows, vsnprintf elsewhere) and hands it to the sink.
void DebugOutputV(const char* format, va_list args);

// The same with a variable argument list.
void DebugOutput(const char* format, ...);

}  // namespace zf

#endif  // ZF_PLATFORM_DEBUG_OUTPUT_H_
