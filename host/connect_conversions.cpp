/*
 * Wraps a clip in a converter only when its format is not one the host takes, passing it as the
 * first element of the argument array.
 */
#include "host/connect_conversions.h"

#include "audio/sample_converter.h"
#include "convert/convert_to_yv12.h"
#include "framework/value.h"

namespace zf {

ClipRef ConvertVideoForHost(const ClipRef& clip, FrameEnvironment* env) {
  const StreamInfo& s = clip->Info();
  if (s.width == 0 || s.IsType(PIXEL_YV12) || s.IsType(PIXEL_I420)) return clip;
  const Value args[3] = {Value(clip), Value(), Value()};
  // The array value only points at the local args, which stay alive until the call has returned
  // its clip.
  return CreateConvertToYV12(Value(args, 3), env).GetClip();
}

ClipRef ConvertAudioForHost(const ClipRef& clip, FrameEnvironment* env) {
  const StreamInfo& s = clip->Info();
  if (s.audio_rate == 0 || s.sample_type == SAMPLE_S16) return clip;
  const Value args[1] = {Value(clip)};
  return CreateAudio16(Value(args, 1), env).GetClip();
}

}  // namespace zf
