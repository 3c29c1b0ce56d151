/*
 * Formats each diagnostic into a local buffer and hands it to the replacement sink, or to the
 * system sink while none is set.
 */
#include "platform/debug_output.h"

#include "platform/debug_output_system.h"

namespace zf {
namespace {

DebugSink sink = nullptr;  // null: the system sink

}  // namespace

DebugSink SetDebugSink(DebugSink replacement) {
  const DebugSink previous = sink;
  sink = replacement;
  return previous;
}

void DebugOutputV(const char* format, va_list args) {
  // Lives only for this call, so a sink must copy any text it wants to keep.
  char text[DEBUG_TEXT_BYTES];
  FormatDebugText(text, format, args);
  if (sink) {
    sink(text);
  } else {
    WriteSystemDebugText(text);
  }
}

void DebugOutput(const char* format, ...) {
  va_list args;
  va_start(args, format);
  DebugOutputV(format, args);
  va_end(args);
}

}  // namespace zf
