#ifndef ZF_FRAMEWORK_CLIP_H_
#define ZF_FRAMEWORK_CLIP_H_

#include <atomic>
#include <cstdint>

#include "framework/intrusive_ref.h"
#include "framework/stream_info.h"
#include "framework/video_frame.h"

namespace zf {

class FrameEnvironment;

// The reference-counted interface of every source and filter. A new clip
// has count 0; the first handle that takes it makes the count 1, and the
// release that brings it back to 0 destroys it through the destructor.
class Clip {
 public:
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  // Atomic increment; returns the new count.
  virtual int32_t AddRef();
  // Atomic decrement; the call that reaches 0 deletes the clip.
  virtual void Release();
  // The frame holding picture n. A clip may hand out the same frame for every
  // request, laid out anew each time: the caller is done with it before it
  // asks the same clip again.
  virtual FrameRef FetchFrame(int32_t n, FrameEnvironment* env) = 0;
  virtual bool FieldParity(int32_t n) = 0;
  // Writes `count` sample frames from sample `start` into `buffer`, in the
  // clip's sample type and channel count.
  virtual void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) = 0;
  virtual void SetHints(int32_t a, int32_t b) = 0;
  virtual const StreamInfo& Info() = 0;
  virtual ~Clip() = default;

 protected:
  Clip() = default;

 private:
  std::atomic<int32_t> refs{0};
};

// A handle holding one counted reference to a clip, or nothing.
using ClipRef = IntrusiveRef<Clip>;

}  // namespace zf

#endif  // ZF_FRAMEWORK_CLIP_H_
