#ifndef ZF_CONVERT_CONVERT_TO_YUY2_H_
#define ZF_CONVERT_CONVERT_TO_YUY2_H_

#include <cstdint>

#include "framework/filter_clip.h"
#include "framework/frame_environment.h"

namespace zf {

// Colour matrices of the RGB conversion.
inline constexpr int32_t MATRIX_REC601 = 0;  // luma 16 to 235, chroma centred on 128
inline constexpr int32_t MATRIX_REC709 = 1;
inline constexpr int32_t MATRIX_PC601 = 2;  // full range 0 to 255
inline constexpr int32_t MATRIX_PC709 = 3;

// "ConvertToYUY2": packed 4:2:2 frames from RGB24, RGB32 (rows bottom-up,
// bytes B, G, R[, ignored]) or planar 4:2:0 (YV12, I420) frames.
//
// Construction reports odd widths, planar heights that are odd (or not a
// multiple of 4 when interlaced) and bad matrix texts through the
// environment and builds the filter all the same. The matrix text (null for
// none) is compared ignoring case with "rec709", "PC.601" and "PC.709"; any
// other text leaves MATRIX_REC601. `interlaced` matters for planar sources
// only: their chroma is interpolated within each field.
//
// Every request overwrites the one output frame the filter owns. Frames of
// sizes that broke the reported rules are still converted without touching
// memory outside the frames.
class ConvertToYUY2 : public FilterClip {
 public:
  ConvertToYUY2(const ClipRef& child, bool interlaced, const char* matrix_text, FrameEnvironment* env);

  FrameRef FetchFrame(int32_t n, FrameEnvironment* env) override;

  // Frame n taken on to planar 4:2:0 in one walk, for "ConvertToYV12"
  // (progressive) over this filter: writes into `planar`, laid out for this
  // filter's width and height, the bytes that "ConvertToYV12" makes of this
  // filter's frame n within the picture, and returns true. Returns false
  // where no such walk serves: a source that is not RGB, a word without
  // CPU_MMX and CPU_SSE2, or a source frame not laid out as the clip
  // declares (the source frame is then fetched again by FetchFrame). This
  // filter's own output frame is left as it was.
  bool FetchPlanar(int32_t n, FrameEnvironment* env, VideoFrame& planar);

 private:
  int32_t source_pixel_type;
  bool interlaced;
  int32_t matrix = MATRIX_REC601;
  FrameRef output_frame;
};

}  // namespace zf

#endif  // ZF_CONVERT_CONVERT_TO_YUY2_H_
