#include "source/agent_source.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "convert/align_planar.h"
#include "framework/clip_error.h"
#include "source/conversion_params.h"

namespace zf {

// One delivery of the agent: the picture's planes and size, and its audio.
struct AgentSource::Delivery {
  unsigned char* planes[3];
  int width;
  int height;
  short* audio;
  int count;  // 16-bit values
};

namespace {

// `value` truncated toward zero, saturated to the 64-bit range (NaN gives 0),
// so that any span read from the settings gives a defined count.
int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Each step rounded to a double, as the counts are defined: an x87 build
// would otherwise carry extended precision into a truncation and lose one
// (2,903,999 samples instead of 2,904,000).
double Times(double a, double b) {
  volatile double product = a * b;
  return product;
}

double Over(double a, double b) {
  volatile double quotient = a / b;
  return quotient;
}

double Minus(double a, double b) {
  volatile double difference = a - b;
  return difference;
}

uint32_t GreatestCommonDivisor(uint32_t a, uint32_t b) {
  while (b != 0) {
    const uint32_t rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

// The frame every request fills; raises when it has no buffer.
VideoFrame* CreateOutputFrame() {
  VideoFrame* frame = CreateVideoFrame();
  if (!frame->data) {
    delete frame;
    throw ClipError{"AgentSource: Out of memory allocating the output frame."};
  }
  return frame;
}

bool IsUsableSide(int side) { return side >= 1 && side <= MAX_PICTURE_SIDE; }

}  // namespace

AgentSource::AgentSource(const char*, FrameEnvironment* env, const AgentFunctions& functions)
    : agent(functions), output_frame(CreateOutputFrame()) {
  const ConversionParams& params = conversion_params;
  int width = 720;
  int height = 480;
  int audio_rate = 48000;
  agent.run(params.title, params.title_set, params.audio, params.subtitle, &width, &height, params.fps,
            &audio_rate);
  try {
    if (!IsUsableSide(width) || !IsUsableSide(height)) {
      throw ClipError{"AgentSource: The decoding agent reported an unusable picture size."};
    }
    pictures.FitPictures(width, height);
    info.channels = 2;
    info.sample_type = SAMPLE_S16;
    info.audio_rate = audio_rate;
    info.pixel_type = PIXEL_I420;
    info.width = width;
    info.height = height;
    ShowBlack(env);
  } catch (...) {
    agent.disconnect();
    throw;
  }
  agent.skip(params.start);

  const double ticks_per_second = TICKS_PER_SECOND;
  const auto ticks_per_frame = static_cast<uint32_t>(Over(ticks_per_second, FRAME_RATES[params.fps]));
  const uint32_t g = GreatestCommonDivisor(TICKS_PER_SECOND, ticks_per_frame);
  info.rate_num = TICKS_PER_SECOND / g;
  info.rate_den = ticks_per_frame / g;
  span_ticks = TruncateToInt64(Times(Minus(params.end, params.start), ticks_per_second));
  info.frame_count = static_cast<int32_t>(span_ticks / ticks_per_frame);
  if (info.audio_rate != 0) {
    const double rate = info.audio_rate;
    info.sample_count = TruncateToInt64(Times(Times(rate, static_cast<double>(span_ticks)), 0.0000001));
  }
}

AgentSource::~AgentSource() { agent.disconnect(); }

bool AgentSource::FieldParity(int32_t) { return false; }

void AgentSource::SetHints(int32_t, int32_t) {}

const StreamInfo& AgentSource::Info() { return info; }

// ---- frames

FrameRef AgentSource::FetchFrame(int32_t frame, FrameEnvironment* env) {
  const int64_t n = frame;
  if (end_of_stream) return output_frame;
  if (renumber_pictures) {
    pictures.Renumber(n);
    renumber_pictures = false;
  }
  if (pictures.picture_count > 0) {
    if (n >= pictures.picture_first && n <= pictures.picture_last) {
      ShowPicture(pictures.Slot(pictures.TakePicture(n)), env);
    } else if (n == pictures.picture_last + 1) {
      pictures.EmptyAt(n + 1);
      ReadNextDelivery(env);
    } else if (n > pictures.picture_last + 1) {
      SeekPicture(n, env);
    }
  } else if (n == pictures.picture_first) {
    pictures.EmptyAt(n + 1);
    ReadNextDelivery(env);
  } else if (n > pictures.picture_first) {
    SeekPicture(n, env);
  }
  return output_frame;
}

bool AgentSource::Transform(Delivery* d) {
  *d = Delivery{};
  return agent.transform(d->planes, &d->width, &d->height, &d->audio, &d->count) != 0;
}

bool AgentSource::FitsStream(const Delivery& d) const { return d.width == info.width && d.height == info.height; }

int64_t AgentSource::AudioBytes(const Delivery& d, FrameEnvironment* env) const {
  if (info.audio_rate == 0) return 0;
  const int64_t bytes = 2 * int64_t{d.count};
  if (bytes < 0 || bytes > AUDIO_RING_BYTES) {
    env->Report("AgentSource: An audio chunk of %d values was refused.", d.count);
    return 0;
  }
  return bytes - bytes % SAMPLE_FRAME_BYTES;
}

void AgentSource::ReportPictureSize(const Delivery& d, FrameEnvironment* env) const {
  env->Report("AgentSource: A picture of %dx%d instead of %dx%d was shown black.", d.width, d.height, info.width,
              info.height);
}

void AgentSource::ShowDelivery(const Delivery& d, FrameEnvironment* env) {
  if (FitsStream(d)) {
    ShowPicture({d.planes[0], d.planes[1], d.planes[2]}, env);
  } else {
    ReportPictureSize(d, env);
    ShowBlack(env);
  }
}

// Pictures are read with their own rows (width, and width / 2 for chroma)
// and written with the frame's pitches, which round the width up to 4.
void AgentSource::ShowPicture(const PicturePlanes& planes, FrameEnvironment* env) {
  env->NewFrame(output_frame, info, -4);
  VideoFrame& f = *output_frame;
  const int32_t w = info.width;
  const int32_t h = info.height;
  env->CopyPlane(f.WritePtr(PLANE_Y), f.pitch, planes.y, w, w, h);
  env->CopyPlane(f.WritePtr(PLANE_U), f.pitch_uv, planes.u, w / 2, w / 2, h / 2);
  env->CopyPlane(f.WritePtr(PLANE_V), f.pitch_uv, planes.v, w / 2, w / 2, h / 2);
}

void AgentSource::ShowBlack(FrameEnvironment* env) {
  env->NewFrame(output_frame, info, -4);
  VideoFrame& f = *output_frame;
  const int32_t w = info.width;
  const int32_t h = info.height;
  for (int32_t y = 0; y < h; ++y) std::memset(f.WritePtr(PLANE_Y) + int64_t{y} * f.pitch, 16, w);
  for (int32_t y = 0; y < h / 2; ++y) {
    std::memset(f.WritePtr(PLANE_U) + int64_t{y} * f.pitch_uv, 128, w / 2);
    std::memset(f.WritePtr(PLANE_V) + int64_t{y} * f.pitch_uv, 128, w / 2);
  }
}

void AgentSource::ReadNextDelivery(FrameEnvironment* env) {
  Delivery d;
  if (!Transform(&d)) {
    end_of_stream = true;
    return;
  }
  const int64_t bytes = AudioBytes(d, env);
  if (bytes > 0) {
    if (audio.audio_held + bytes > AUDIO_RING_BYTES) audio.DropAudio();
    audio.AppendAudio(d.audio, bytes);
  }
  ShowDelivery(d, env);
}

void AgentSource::SeekPicture(int64_t n, FrameEnvironment* env) {
  pictures.EmptyAt(n + 1);
  renumber_audio = true;
  // The middle of frame n, in seconds.
  const double rate_num = info.rate_num;
  const double rate_den = info.rate_den;
  agent.skip(Over(Times(static_cast<double>(n), rate_den), rate_num) + Over(Times(0.5, rate_den), rate_num));
  Delivery d;
  if (!Transform(&d)) {
    end_of_stream = true;
    return;
  }
  audio.ReplaceAudio(d.audio, AudioBytes(d, env));
  ShowDelivery(d, env);
}

// ---- audio

void AgentSource::FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) {
  if (count <= 0) return;
  auto* dst = static_cast<uint8_t*>(buffer);
  const int64_t bytes = count * SAMPLE_FRAME_BYTES;
  if (end_of_stream || info.audio_rate == 0) {
    std::memset(dst, 0, static_cast<size_t>(bytes));
    return;
  }
  if (renumber_audio) {
    audio.Renumber(start);
    renumber_audio = false;
  }
  const bool holds_start = audio.audio_held > 0 && start >= audio.audio_first && start <= audio.audio_last;
  if (holds_start && count - 1 <= audio.audio_last - start) {
    SkipAudioTo(start);
    TakeAudio(dst, bytes);
  } else if (start > audio.audio_last) {
    SeekAudio(dst, start, bytes, env);
  } else if (holds_start) {
    SkipAudioTo(start);
    const int64_t head = audio.audio_held;
    TakeAudio(dst, head);
    FillAhead(dst, head, bytes, env);
  } else if (audio.audio_held == 0 && start == audio.audio_first) {
    FillAhead(dst, 0, bytes, env);
  } else {
    // Before the oldest sample frame held or still to come: the agent reads
    // forward only.
    std::memset(dst, 0, static_cast<size_t>(bytes));
  }
}

void AgentSource::SkipAudioTo(int64_t start) {
  audio.SkipAudio((start - audio.audio_first) * SAMPLE_FRAME_BYTES);
  audio.audio_first = start;
}

// Hands the oldest bytes to the caller and numbers the ring on after them.
void AgentSource::TakeAudio(uint8_t* dst, int64_t bytes) {
  audio.ConsumeAudio(dst, bytes);
  audio.audio_first += bytes / SAMPLE_FRAME_BYTES;
  if (audio.audio_held == 0) audio.DropAudio();
}

// Takes deliveries until the ring, empty on entry, holds the rest of the
// request (bytes - done, written from dst + done), then hands it over. Every
// byte the ring holds then belongs to the request, so when the next chunk
// would overflow the ring, the bytes held go to the caller first.
void AgentSource::FillAhead(uint8_t* dst, int64_t done, int64_t bytes, FrameEnvironment* env) {
  int64_t written = done;
  while (audio.audio_held < bytes - written) {
    Delivery d;
    if (!Transform(&d)) {
      end_of_stream = true;
      std::memset(dst, 0, static_cast<size_t>(bytes));
      return;
    }
    if (!pictures.StorePicture(d.width, d.height, {d.planes[0], d.planes[1], d.planes[2]})) {
      ReportPictureSize(d, env);
    }
    const int64_t chunk = AudioBytes(d, env);
    if (audio.audio_held + chunk > AUDIO_RING_BYTES) {
      const int64_t held = audio.audio_held;
      TakeAudio(dst + written, held);
      written += held;
    }
    audio.AppendAudio(d.audio, chunk);
  }
  TakeAudio(dst + written, bytes - written);
}

void AgentSource::SeekAudio(uint8_t* dst, int64_t start, int64_t bytes, FrameEnvironment* env) {
  audio.EmptyAt(start);
  pictures.Clear();
  renumber_pictures = true;
  agent.skip(Over(static_cast<double>(start), info.audio_rate));
  FillAhead(dst, 0, bytes, env);
}

// ---- create operations

Value CreateAgentSourceWith(const Value& args, FrameEnvironment* env, const AgentFunctions& agent) {
  const char* path = args.ElementAt(0).GetString(nullptr);
  const ClipRef source(new AgentSource(path, env, agent));
  return Value(CreateAlignPlanar(source));
}

Value CreateAgentSource(const Value& args, FrameEnvironment* env) {
  const AgentFunctions imported{&v_vorbisfile_run_func, &v_vorbisfile_skip_func, &v_vorbisfile_transform_func,
                                &v_vorbisfile_disconnect_func};
  return CreateAgentSourceWith(args, env, imported);
}

}  // namespace zf
