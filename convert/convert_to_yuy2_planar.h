#ifndef ZF_CONVERT_CONVERT_TO_YUY2_PLANAR_H_
#define ZF_CONVERT_CONVERT_TO_YUY2_PLANAR_H_

#include "convert/kernels/yv12_to_yuy2.h"
#include "framework/video_frame.h"

namespace zf {

// Converts the planar 4:2:0 picture of `src` into the packed 4:2:2 picture of
// `dst`, line for line, interpolating chroma rows within the frame
// (progressive) or within each field (interlaced). Lines are written in
// groups of 8 pixels while the group starts below the row length: the source
// row size rounded up to 16 when the source pitch has room for it. The
// output should have room for the last group in its pitch (alignment 32).
//
// Where the rules would reach outside the frames, the nearest defined bytes
// stand in: a chroma row past the plane is replaced by the row it would be
// blended with (so the line takes that row unblended), a row index before or
// after the plane by the first or last row, and a picture without any chroma
// row (height below 2) gets neutral chroma 128. Bytes beyond a row's pitch
// are read as 0 and output bytes beyond the output pitch dropped; lines
// beyond either frame's height are not written.
void WalkPlanarToYuy2(const VideoFrame& src, VideoFrame& dst, bool interlaced, const Yv12ToYuy2Kernels& kernels);

}  // namespace zf

#endif  // ZF_CONVERT_CONVERT_TO_YUY2_PLANAR_H_
