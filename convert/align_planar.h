#ifndef ZF_CONVERT_ALIGN_PLANAR_H_
#define ZF_CONVERT_ALIGN_PLANAR_H_

#include "framework/clip.h"
#include "framework/filter_clip.h"

namespace zf {

// "AlignPlanar": hands on every planar frame whose luma pitch leaves room for
// rows rounded up to 16 bytes, and replaces every other by a copy laid out
// with an alignment of 16 in its own output frame (the same frame for every
// repair, so a repaired frame is overwritten by the next). Audio, parity and
// the stream description pass through unchanged.
class AlignPlanar : public FilterClip {
 public:
  explicit AlignPlanar(const ClipRef& child);

  FrameRef FetchFrame(int32_t n, FrameEnvironment* env) override;

 private:
  FrameRef output_frame;
};

// The clip itself for an interleaved clip (bit 31 of pixel_type clear), a
// new AlignPlanar over it for a planar one.
ClipRef CreateAlignPlanar(const ClipRef& clip);

}  // namespace zf

#endif  // ZF_CONVERT_ALIGN_PLANAR_H_
