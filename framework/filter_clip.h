#ifndef ZF_FRAMEWORK_FILTER_CLIP_H_
#define ZF_FRAMEWORK_FILTER_CLIP_H_

#include "framework/clip.h"

namespace zf {

// The base of every clip that wraps exactly one child. Frame, parity and
// audio requests go to the child unchanged; SetHints stops here; Info is the
// filter's own copy of the child's description, which a derived filter may
// change. The child is held for the filter's whole life.
class FilterClip : public Clip {
 public:
  FrameRef FetchFrame(int32_t n, FrameEnvironment* env) override;
  bool FieldParity(int32_t n) override;
  void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) override;
  void SetHints(int32_t a, int32_t b) override;
  const StreamInfo& Info() override;

 protected:
  explicit FilterClip(const ClipRef& child);

  ClipRef child;
  StreamInfo info;
};

}  // namespace zf

#endif  // ZF_FRAMEWORK_FILTER_CLIP_H_
