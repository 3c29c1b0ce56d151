/*
 * Atomic reference counting for clips.
 */
#include "framework/clip.h"

namespace zf {

int32_t Clip::AddRef() { return refs.fetch_add(1, std::memory_order_relaxed) + 1; }

void Clip::Release() {
  // fetch_sub returns the old count, so 1 means the last reference.
  if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace zf
