#ifndef ZF_CONVERT_CONVERT_TO_YV12_H_
#define ZF_CONVERT_CONVERT_TO_YV12_H_

#include "framework/filter_clip.h"
#include "framework/frame_environment.h"
#include "framework/value.h"

namespace zf {

class ConvertToYUY2;

// "ConvertToYV12": planar 4:2:0 (YV12) frames from packed 4:2:2 (YUY2)
// frames. Luma is copied; each chroma row comes from two source lines: the
// line pair, rounded up (progressive), or two lines of one field weighted
// three to one toward the nearer line (interlaced; exact without CPU_ISSE,
// the faster rounding with it).
//
// Construction reports an odd width, an odd height (progressive) or a height
// that is not a multiple of 4 (interlaced), and a processor without MMX,
// through the environment, and builds the filter all the same. Such frames
// are converted as far as their lines reach: luma on every line, chroma rows
// from whole line pairs or quads; a last pair of an interlaced frame whose
// height is 2 more than a multiple of 4 takes the progressive rule, and the
// first chroma row of a last three lines comes from their field. Nothing is
// read or written outside the rows of the frames: the last group of 8 pixels
// runs on into the pitch only where the pitch has room for it.
//
// A child that does not deliver YUY2 gets its output frame laid out and
// returned unwritten. Every request overwrites the one output frame the
// filter owns. Over `rgb_stage`, the "ConvertToYUY2" of RGB frames that is
// its child, progressive frames are made in one walk from the RGB frames
// where the word allows it, with the same bytes.
class ConvertToYV12 : public FilterClip {
 public:
  ConvertToYV12(const ClipRef& child, bool interlaced, FrameEnvironment* env, ConvertToYUY2* rgb_stage = nullptr);

  FrameRef FetchFrame(int32_t n, FrameEnvironment* env) override;

 private:
  bool source_is_yuy2;
  bool interlaced;
  FrameRef output_frame;
  ConvertToYUY2* rgb_stage;  // the child, when it is "ConvertToYUY2" of RGB; else null
};

// args: [source clip, interlaced (bool, default false), matrix (text or
// void)]. An RGB source gets "ConvertToYUY2" (progressive, with the matrix)
// and "ConvertToYV12" over that, as its RGB stage; a YUY2 source "ConvertToYV12"; any other
// source comes back unchanged. A matrix for a source that is not RGB is
// reported and ignored.
Value CreateConvertToYV12(const Value& args, FrameEnvironment* env);

}  // namespace zf

#endif  // ZF_CONVERT_CONVERT_TO_YV12_H_
