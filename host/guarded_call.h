#ifndef ZF_HOST_GUARDED_CALL_H_
#define ZF_HOST_GUARDED_CALL_H_

#include <new>

#include "framework/clip_error.h"
#include "host/last_error.h"

namespace zf {

inline constexpr char OUT_OF_MEMORY_TEXT[] = "Out of memory";
inline constexpr char INTERNAL_ERROR_TEXT[] = "Unexpected internal error";

// Runs the body of an exported function. Nothing may unwind through the
// host's frame: a ClipError becomes `failure` with its message as the last
// error, an allocation failure or any other exception `failure` with a
// fixed text.
template <typename Result, typename Body>
Result GuardedCall(Result failure, Body&& body) {
  try {
    return body();
  } catch (const ClipError& e) {
    last_error.Set(e.message);
  } catch (const std::bad_alloc&) {
    last_error.Set(OUT_OF_MEMORY_TEXT);
  } catch (...) {
    last_error.Set(INTERNAL_ERROR_TEXT);
  }
  return failure;
}

}  // namespace zf

#endif  // ZF_HOST_GUARDED_CALL_H_
