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
// The compiler checks every format against its arguments by the printf rules.
// The Windows rules are narrower (no floating-point conversions, for one), so
// formats keep to texts, characters and int-sized integers.
void DebugOutputV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// The same with a variable argument list.
void DebugOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zf

#endif  // ZF_PLATFORM_DEBUG_OUTPUT_H_
