// The library's entry point. Declared with the loader's argument types
// spelled out (instance handle, reason, reserved), so that only the platform
// layer includes the system headers.

#include "host/clip_slots.h"

namespace {

constexpr unsigned long PROCESS_ATTACH = 1;

}  // namespace

extern "C" int __stdcall DllMain(void* /*instance*/, unsigned long reason, void* /*reserved*/) {
  if (reason == PROCESS_ATTACH) zf::clip_slots.ClearFlags();
  return 1;
}
