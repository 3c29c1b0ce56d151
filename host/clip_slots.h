#ifndef ZF_HOST_CLIP_SLOTS_H_
#define ZF_HOST_CLIP_SLOTS_H_

#include <cstdint>

#include "framework/clip.h"

namespace zf {

inline constexpr int32_t CLIP_SLOTS = 10;

// The table of open clips. Slot i is taken exactly when in_use[i] is 1, and
// then clips[i] holds the topmost clip of that connect's chain. The handles
// start empty; whatever they still hold is released when the library is
// unloaded.
struct ClipSlots {
  int32_t in_use[CLIP_SLOTS] = {};
  ClipRef clips[CLIP_SLOTS];

  // Takes the lowest free slot and returns its index; -1 when all are taken.
  int32_t Take();
  // Releases slot i's chain, empties its handle and frees it; i is 0 to 9.
  void Free(int32_t i);
  // True for a slot index 0 to 9 whose slot is taken.
  bool IsTaken(int32_t i) const;
  // Marks every slot free, as at process attach.
  void ClearFlags();
};

// The one table of the library.
extern ClipSlots clip_slots;

}  // namespace zf

#endif  // ZF_HOST_CLIP_SLOTS_H_
