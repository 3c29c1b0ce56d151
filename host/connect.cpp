#include "host/connect.h"

#include "framework/clip_error.h"
#include "framework/value.h"
#include "host/clip_slots.h"
#include "host/connect_conversions.h"
#include "host/source_creator.h"
#include "source/conversion_params.h"

namespace zf {
namespace {

// The source the parameters name, as its create operation returns it.
ClipRef OpenSource(FrameEnvironment* env) {
  ReadConversionParams();
  const Value path(conversion_params.path);
  const Value args(&path, 1);
  return CurrentSourceCreator()(args, env).GetClip();
}

// Refuses video the host cannot take: not planar 4:2:0, or field-based.
void CheckVideo(const StreamInfo& s) {
  if (s.width == 0) return;
  if (!s.IsType(PIXEL_YV12) && !s.IsType(PIXEL_I420)) throw ClipError{"Cannot convert video to YUV2"};
  if ((s.image_flags & IMAGE_FIELD_BASED) != 0) throw ClipError{"Sorry interlaced clip not supoorted"};
}

// Refuses audio that is not 16-bit.
void CheckAudio(const StreamInfo& s) {
  if (s.audio_rate != 0 && s.sample_type != SAMPLE_S16) throw ClipError{"Cannot convert audio to 16bit"};
}

void FillConnectInfo(const StreamInfo& s, ConnectInfo* info) {
  info->width = s.width;
  info->height = s.height;
  info->rate_num = s.rate_num;
  info->rate_den = s.rate_den;
  info->fixed_words[0] = 0;
  info->fixed_words[1] = 1;
  info->fixed_words[2] = 0;
  info->fixed_words[3] = 0;
  info->frame_count = s.frame_count;
  info->audio_rate = s.audio_rate;
  info->sample_count = s.sample_count;
  info->sample_type = s.sample_type;
  info->channels = s.channels;
}

}  // namespace

int32_t Connect(FrameEnvironment* env, ConnectInfo* info) {
  // The slot is taken before the source is opened: the agent serves one
  // stream per process, so opening another while ten chains are live would
  // move the stream under them.
  const int32_t slot = clip_slots.Take();
  if (slot < 0) throw ClipError{"Too many open clips"};
  try {
    // Each conversion wraps the clip before it; the slot gets the topmost.
    ClipRef clip = ConvertVideoForHost(OpenSource(env), env);
    CheckVideo(clip->Info());
    clip = ConvertAudioForHost(clip, env);
    CheckAudio(clip->Info());
    clip_slots.clips[slot] = clip;
    if (info) FillConnectInfo(clip->Info(), info);
    return slot;
  } catch (...) {
    clip_slots.Free(slot);
    throw;
  }
}

}  // namespace zf
