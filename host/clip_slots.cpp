/*
 * Hands out slots by a linear scan; Take only sets the flag, and the caller stores the clip
 * afterwards.
 */
#include "host/clip_slots.h"

namespace zf {

ClipSlots clip_slots;

int32_t ClipSlots::Take() {
  for (int32_t i = 0; i < CLIP_SLOTS; ++i) {
    if (in_use[i] == 0) {
      in_use[i] = 1;
      return i;
    }
  }
  return -1;
}

void ClipSlots::Free(int32_t i) {
  clips[i] = ClipRef();
  in_use[i] = 0;
}

bool ClipSlots::IsTaken(int32_t i) const { return i >= 0 && i < CLIP_SLOTS && in_use[i] != 0; }

void ClipSlots::ClearFlags() {
  // The handles are not touched, so no clip is released here.
  for (int32_t& flag : in_use) flag = 0;
}

}  // namespace zf
