#ifndef ZF_AUDIO_KERNELS_SAMPLE_TYPE_TABLE_H_
#define ZF_AUDIO_KERNELS_SAMPLE_TYPE_TABLE_H_

#include <cstdint>

#include "framework/stream_info.h"

namespace zf {

// One kernel of a form per integer sample type: a row of the pickers'
// constexpr tables.
template <typename Fn>
struct SampleTypeTable {
  Fn u8;
  Fn s16;
  Fn s24;
  Fn s32;

  // The kernel for a SAMPLE_* code; `other` for every other code.
  constexpr Fn For(int32_t sample_type, Fn other) const {
    switch (sample_type) {
      case SAMPLE_U8:
        return u8;
      case SAMPLE_S16:
        return s16;
      case SAMPLE_S24:
        return s24;
      case SAMPLE_S32:
        return s32;
      default:
        return other;
    }
  }
};

}  // namespace zf

#endif  // ZF_AUDIO_KERNELS_SAMPLE_TYPE_TABLE_H_
