#include "convert/align_planar.h"

#include "framework/frame_environment.h"

namespace zf {
namespace {

// True when the frame's rows leave room for a multiple of 16 bytes. The luma
// rule looks at the luma pitch; the chroma rule, which the chroma-alignment
// flag selects, at the chroma pitch (a frame without chroma planes passes).
bool IsAligned(const VideoFrame& frame, bool chroma_rule) {
  const int64_t row_size = frame.row_size;
  int64_t aligned = 0;
  if (!chroma_rule) {
    const int64_t rounded = (row_size + 15) & ~int64_t{15};
    aligned = rounded <= frame.pitch ? rounded : row_size;
  } else if (frame.pitch_uv != 0) {
    const int64_t rounded = ((row_size + 15) >> 1) & ~int64_t{7};
    aligned = rounded <= frame.pitch_uv ? rounded : row_size >> 1;
  }
  return (aligned & 15) == 0;
}

}  // namespace

AlignPlanar::AlignPlanar(const ClipRef& child) : FilterClip(child), output_frame(CreateVideoFrame()) {}

FrameRef AlignPlanar::FetchFrame(int32_t n, FrameEnvironment* env) {
  const bool chroma_rule = env->SetChromaAlign(2);
  const FrameRef src = child->FetchFrame(n, env);
  if (IsAligned(*src, chroma_rule)) return src;

  env->NewFrame(output_frame, info, 16);
  if (!IsAligned(*output_frame, false)) env->Report("AlignPlanar: [internal error] Returned frame was not aligned!");
  VideoFrame& dst = *output_frame;
  const int32_t row_size = src->row_size;
  const int32_t height = src->height;
  env->CopyPlane(dst.WritePtr(PLANE_Y), dst.pitch, src->ReadPtr(PLANE_Y), src->pitch, row_size, height);
  const bool has_chroma = src->pitch_uv != 0;
  const int32_t chroma_row = has_chroma ? row_size >> 1 : 0;
  const int32_t chroma_height = has_chroma ? height >> 1 : 0;
  env->CopyPlane(dst.WritePtr(PLANE_V), dst.pitch_uv, src->ReadPtr(PLANE_V), src->pitch_uv, chroma_row,
                 chroma_height);
  env->CopyPlane(dst.WritePtr(PLANE_U), dst.pitch_uv, src->ReadPtr(PLANE_U), src->pitch_uv, chroma_row,
                 chroma_height);
  return output_frame;
}

ClipRef CreateAlignPlanar(const ClipRef& clip) {
  if (!clip->Info().IsPlanar()) return clip;
  return ClipRef(new AlignPlanar(clip));
}

}  // namespace zf
