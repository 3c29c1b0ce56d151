#ifndef ZF_HOST_CONNECT_CONVERSIONS_H_
#define ZF_HOST_CONNECT_CONVERSIONS_H_

#include "framework/clip.h"
#include "framework/frame_environment.h"

namespace zf {

// The conversions a connect puts in front of its format checks. Each returns
// the clip itself when nothing needs doing, and otherwise the conversion's
// result, which wraps the clip; the checks then judge what comes back.

// A clip with video (width not 0) that is not planar 4:2:0 goes through
// "ConvertToYV12" (progressive, default matrix).
ClipRef ConvertVideoForHost(const ClipRef& clip, FrameEnvironment* env);

// A clip with audio (audio_rate not 0) whose samples are not 16-bit goes
// through the 16-bit sample converter.
ClipRef ConvertAudioForHost(const ClipRef& clip, FrameEnvironment* env);

}  // namespace zf

#endif  // ZF_HOST_CONNECT_CONVERSIONS_H_
