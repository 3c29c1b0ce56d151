#include "source/agent_source.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "framework/clip_error.h"
#include "platform/double_rounding.h"
#include "platform/dynamic_library.h"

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

// The text of the last formatted failure; a ClipError points into it until
// the host interface has copied it.
char failure_text[1024];

[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(failure_text, sizeof failure_text, format, args);
  va_end(args);
  throw ClipError{failure_text};
}

// `value` truncated toward zero, saturated to the 64-bit range (NaN gives 0),
// so that any span read from the settings gives a defined count.
int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// Each step rounded to a double, as the counts and positions are defined: an
// x87 build would otherwise carry extended precision into a truncation and
// lose one (2,903,999 samples instead of 2,904,000). The callers also hold a
// DoubleRounding, so that each step is rounded once, to the double a build
// with double arithmetic gets.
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

double Plus(double a, double b) {
  volatile double sum = a + b;
  return sum;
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

// The samples of [start, start + count) that lie below `edge`, without
// overflow for any start.
int64_t SamplesBelow(int64_t start, int64_t count, int64_t edge) {
  if (start >= edge) return 0;
  const uint64_t distance = static_cast<uint64_t>(edge) - static_cast<uint64_t>(start);
  return distance < static_cast<uint64_t>(count) ? static_cast<int64_t>(distance) : count;
}

}  // namespace

AgentSource::AgentSource(const ConversionParams& params, FrameEnvironment* env, const AgentFunctions& functions)
    : agent(functions), params(params), output_frame(CreateOutputFrame()) {
  // What raises here leaves the stream to the link's destructor, which
  // closes it.
  int width = 720;
  int height = 480;
  int audio_rate = 48000;
  OpenAgent(&width, &height, &audio_rate);
  Describe(width, height, audio_rate, env);
  agent.Seek(params.start);
  Delivery first;
  if (!Transform(&first)) Fail("AgentSource: The decoding agent delivers nothing at the start position.");
  KeepDelivery(first, env);
}

AgentSource::~AgentSource() = default;

void AgentSource::OpenAgent(int* width, int* height, int* audio_rate) {
  agent.Open(params, width, height, audio_rate);
  const char* why = agent.OpenFailure();
  if (why && *why) Fail("AgentSource: The decoding agent cannot open the source: %s", why);
  const bool no_video = *width == 0 && *height == 0;
  if (!no_video && (!IsUsableSide(*width) || !IsUsableSide(*height))) {
    Fail("AgentSource: The decoding agent reported an unusable picture size.");
  }
  if (*audio_rate < 0) Fail("AgentSource: The decoding agent reported a negative audio rate.");
  if (no_video && *audio_rate == 0) Fail("AgentSource: The source has neither video nor audio.");
}

void AgentSource::Describe(int width, int height, int audio_rate, FrameEnvironment* env) {
  if (width > 0) pictures.FitPictures(width, height);
  info.channels = 2;
  info.sample_type = SAMPLE_S16;
  info.audio_rate = audio_rate;
  info.pixel_type = PIXEL_I420;
  info.width = width;
  info.height = height;
  if (width > 0) ShowBlack(env);

  const DoubleRounding rounding;
  const double ticks_per_second = TICKS_PER_SECOND;
  ticks_per_frame = static_cast<uint32_t>(Over(ticks_per_second, FRAME_RATES[FrameRateIndex(params.fps)]));
  const uint32_t g = GreatestCommonDivisor(TICKS_PER_SECOND, ticks_per_frame);
  info.rate_num = TICKS_PER_SECOND / g;
  info.rate_den = ticks_per_frame / g;
  const int64_t span_ticks = TruncateToInt64(Times(Minus(params.end, params.start), ticks_per_second));
  // Nothing lies before the source's beginning: a start there would be
  // served from the beginning and put every frame in the wrong place.
  if (params.start < 0) Fail("AgentSource: The span starts at %g s, before the source begins (0).", params.start);
  if (span_ticks < 0) Fail("AgentSource: The span ends before it starts.");
  const int64_t frames = span_ticks / ticks_per_frame;
  if (frames > std::numeric_limits<int32_t>::max()) {
    Fail("AgentSource: The span has %lld frames, more than a clip can count (2147483647).",
         static_cast<long long>(frames));
  }
  info.frame_count = static_cast<int32_t>(frames);
  if (audio_rate != 0) {
    // With at most 2^31 - 1 frames the span is below 9e14 ticks, so even
    // 2^31 samples per second stay far below 2^63 sample frames.
    info.sample_count = TruncateToInt64(Times(Times(audio_rate, static_cast<double>(span_ticks)), 0.0000001));
  }
}

bool AgentSource::FieldParity(int32_t) { return false; }

void AgentSource::SetHints(int32_t, int32_t) {}

const StreamInfo& AgentSource::Info() { return info; }

// ---- where the agent stands

bool AgentSource::Transform(Delivery* d) {
  *d = Delivery{};
  if (agent.Deliver(d->planes, &d->width, &d->height, &d->audio, &d->count)) {
    after_seek = false;
    return true;
  }
  // A failure is no end: the request fails, and the next one asks again.
  const char* why = agent.DeliveryFailure();
  if (why && *why) Fail("AgentSource: The decoding agent failed: %s.", why);
  // Read on from a delivery, the stream ends here; right after a seek it
  // only has nothing at the seek's position.
  if (!after_seek) {
    end_frame = std::min(end_frame, NextFrame());
    end_sample = std::min(end_sample, NextSample());
  }
  return false;
}

int64_t AgentSource::NextFrame() const {
  return pictures.picture_count > 0 ? pictures.picture_last + 1 : pictures.picture_first;
}

int64_t AgentSource::NextSample() const { return audio.audio_held > 0 ? audio.audio_last + 1 : audio.audio_first; }

// Where a seek for frame f (f >= 0) puts the audio: the sample frame nearest
// the middle of the frame, so that a seek to that sample's time lands inside
// the frame and the audio starts at a whole sample. Frame 0 starts at the
// start position itself, sample 0.
int64_t AgentSource::SeekSampleOf(int64_t frame) const {
  if (frame == 0 || info.audio_rate == 0) return 0;
  const int64_t middle_twice = (2 * frame + 1) * int64_t{ticks_per_frame};
  // Half of the middle ticks, nearest sample: floor((2f+1) t A / (2 * 10^7) + 1/2).
  const int64_t rate = info.audio_rate;
  const int64_t per_two_seconds = 2 * TICKS_PER_SECOND;
  return middle_twice / per_two_seconds * rate +
         (middle_twice % per_two_seconds * rate + TICKS_PER_SECOND) / per_two_seconds;
}

// The frame whose seek lands at or before sample frame `sample` (>= 0).
int64_t AgentSource::SeekFrameOf(int64_t sample) const {
  const int64_t rate = info.audio_rate;
  const int64_t ticks = sample / rate * TICKS_PER_SECOND + sample % rate * TICKS_PER_SECOND / rate;
  int64_t frame = ticks / ticks_per_frame;
  while (frame > 0 && SeekSampleOf(frame) > sample) --frame;
  return frame;
}

// After the seek the next delivery is frame f, with audio from
// SeekSampleOf(f); both rings start empty there.
void AgentSource::SeekFrame(int64_t frame) {
  const int64_t sample = SeekSampleOf(frame);
  const DoubleRounding rounding;
  double seconds = 0;
  if (info.audio_rate > 0) {
    seconds = Over(static_cast<double>(sample), info.audio_rate);
  } else if (frame > 0) {
    // The middle of the frame.
    const double rate_num = info.rate_num;
    const double rate_den = info.rate_den;
    seconds = Plus(Over(Times(static_cast<double>(frame), rate_den), rate_num), Over(Times(0.5, rate_den), rate_num));
  }
  agent.Seek(seconds);
  pictures.EmptyAt(frame);
  audio.EmptyAt(sample);
  after_seek = true;
}

// A jump this many frames ahead of the next delivery is read on rather than
// sought: the pictures between fit the picture ring.
bool AgentSource::IsNearAhead(int64_t frames) const { return frames >= 0 && frames < PICTURE_SLOTS; }

// The same for sample frames: within the audio of PICTURE_SLOTS frames.
bool AgentSource::IsNearAheadSample(int64_t samples) const {
  const int64_t per_frame = int64_t{ticks_per_frame} * info.audio_rate / TICKS_PER_SECOND + 1;
  return samples >= 0 && samples < PICTURE_SLOTS * per_frame;
}

// ---- deliveries

int64_t AgentSource::AudioBytes(const Delivery& d, FrameEnvironment* env) const {
  if (info.audio_rate == 0) return 0;
  const int64_t bytes = 2 * int64_t{d.count};
  if (bytes < 0 || bytes > AUDIO_RING_BYTES) {
    env->Report("AgentSource: An audio chunk of %d values was refused.", d.count);
    return 0;
  }
  return bytes - bytes % SAMPLE_FRAME_BYTES;
}

// Appends the delivery's audio; what the ring held goes when it would not
// fit, its numbers continuing.
void AgentSource::KeepAudio(const Delivery& d, FrameEnvironment* env) {
  const int64_t bytes = AudioBytes(d, env);
  if (bytes == 0) return;
  if (audio.audio_held + bytes > AUDIO_RING_BYTES) audio.DropAudio();
  audio.AppendAudio(d.audio, bytes);
}

void AgentSource::KeepDelivery(const Delivery& d, FrameEnvironment* env) {
  if (info.width > 0 && !pictures.StorePicture(d.width, d.height, {d.planes[0], d.planes[1], d.planes[2]})) {
    ReportPictureSize(d, env);
  }
  KeepAudio(d, env);
}

void AgentSource::ReportPictureSize(const Delivery& d, FrameEnvironment* env) const {
  env->Report("AgentSource: A picture of %dx%d instead of %dx%d was shown black.", d.width, d.height, info.width,
              info.height);
}

void AgentSource::ShowDelivery(const Delivery& d, FrameEnvironment* env) {
  if (d.width == info.width && d.height == info.height) {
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

// ---- frames

FrameRef AgentSource::FetchFrame(int32_t frame, FrameEnvironment* env) {
  if (info.width == 0) throw ClipError{"AgentSource: The clip has no video."};
  if (frame < 0 || frame >= info.frame_count) {
    Fail("AgentSource: There is no frame %d: the clip has %d frames.", frame, info.frame_count);
  }
  // Past the stream's last picture the frame shows that picture (frame 0,
  // delivered at construction, is always there), as the host is told once.
  if (frame >= end_frame) ReportEnd(env);
  const int64_t n = std::min<int64_t>(frame, end_frame - 1);
  if (n == shown_frame) return output_frame;
  if (pictures.picture_count > 0 && n >= pictures.picture_first && n <= pictures.picture_last) {
    ShowPicture(pictures.Slot(pictures.TakePicture(n)), env);
    shown_frame = n;
    return output_frame;
  }
  agent.Claim();
  if (!IsNearAhead(n - NextFrame())) SeekFrame(n);
  while (NextFrame() < n) {
    // Only the audio of the pictures read past is kept: reading frame n
    // leaves no earlier picture in the ring.
    Delivery d;
    if (!Transform(&d)) break;
    pictures.EmptyAt(NextFrame() + 1);
    KeepAudio(d, env);
  }
  if (NextFrame() == n && ReadFrame(n, env)) return output_frame;
  // Read on, the stream ended before n: its last picture stands for n.
  if (n >= end_frame) return FetchFrame(frame, env);
  Fail("AgentSource: The decoding agent has no picture for frame %d.", frame);
}

void AgentSource::ReportEnd(FrameEnvironment* env) {
  if (end_reported) return;
  end_reported = true;
  // In hundredths, and with plain integers: the Windows formatter knows no
  // floating point and no 64-bit integers.
  const auto hundredths = static_cast<int64_t>(
      std::llround(params.start * 100 + static_cast<double>(end_frame) * ticks_per_frame / (TICKS_PER_SECOND / 100)));
  env->Report("AgentSource: The source ends at %d.%02d s; %d frames repeat its last picture.",
              static_cast<int>(hundredths / 100), static_cast<int>(hundredths % 100),
              static_cast<int>(info.frame_count - end_frame));
}

// Shows the next delivery as frame n; false when there is none.
bool AgentSource::ReadFrame(int64_t n, FrameEnvironment* env) {
  Delivery d;
  if (!Transform(&d)) return false;
  pictures.EmptyAt(n + 1);
  KeepAudio(d, env);
  ShowDelivery(d, env);
  shown_frame = n;
  return true;
}

// ---- audio

void AgentSource::FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) {
  if (count <= 0) return;
  if (count > std::numeric_limits<int64_t>::max() / SAMPLE_FRAME_BYTES ||
      static_cast<uint64_t>(count) > std::numeric_limits<size_t>::max() / SAMPLE_FRAME_BYTES) {
    throw ClipError{"AgentSource: Too many sample frames asked for at once."};
  }
  auto* dst = static_cast<uint8_t*>(buffer);
  if (info.audio_rate == 0) {
    std::memset(dst, 0, static_cast<size_t>(count * SAMPLE_FRAME_BYTES));
    return;
  }
  // Nothing sounds before sample 0.
  const int64_t lead = SamplesBelow(start, count, 0);
  std::memset(dst, 0, static_cast<size_t>(lead * SAMPLE_FRAME_BYTES));
  ServeAudio(dst + lead * SAMPLE_FRAME_BYTES, lead > 0 ? 0 : start, count - lead, env);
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

// Sample frames [at, at + count), at >= 0: from the ring as far as it holds
// them, from deliveries read on (or after a seek) for the rest, silence
// where the clip has no sound.
void AgentSource::ServeAudio(uint8_t* dst, int64_t at, int64_t count, FrameEnvironment* env) {
  // A frame's audio comes within two deliveries of its seek; an agent that
  // gives no audio for longer has none there.
  constexpr int MOST_DELIVERIES_WITHOUT_PROGRESS = 2 * PICTURE_SLOTS + 2;
  int deliveries_without_progress = 0;
  while (count > 0) {
    const int64_t sound = SamplesBelow(at, count, std::min(info.sample_count, end_sample));
    if (sound == 0 || deliveries_without_progress > MOST_DELIVERIES_WITHOUT_PROGRESS) {
      if (sound > 0) {
        env->Report("AgentSource: The decoding agent gave no audio for sample %lld on.", static_cast<long long>(at));
      }
      std::memset(dst, 0, static_cast<size_t>(count * SAMPLE_FRAME_BYTES));
      return;
    }
    if (audio.audio_held > 0 && at >= audio.audio_first && at <= audio.audio_last) {
      SkipAudioTo(at);
      const int64_t take = std::min(sound, audio.audio_last - at + 1);
      TakeAudio(dst, take * SAMPLE_FRAME_BYTES);
      dst += take * SAMPLE_FRAME_BYTES;
      at += take;
      count -= take;
      deliveries_without_progress = 0;
      continue;
    }
    agent.Claim();
    if (!IsNearAheadSample(at - NextSample())) SeekFrame(SeekFrameOf(at));
    const bool sought = after_seek;
    Delivery d;
    if (!Transform(&d)) {
      // Nothing at a seek's position: no sound there for this request.
      if (sought) {
        std::memset(dst, 0, static_cast<size_t>(count * SAMPLE_FRAME_BYTES));
        return;
      }
      continue;  // the sound's end is known now
    }
    // What the ring holds lies before `at`: it may go to make room.
    KeepDelivery(d, env);
    ++deliveries_without_progress;
  }
}

// ---- create operations

Value CreateAgentSourceWith(const Value&, FrameEnvironment* env, const AgentFunctions& agent) {
  return Value(ClipRef(new AgentSource(conversion_params, env, agent)));
}

namespace {

// Sets `function` to the loaded agent's export `name`, or null without it.
template <typename Function>
void FindAgentExport(const std::string& agent_library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(LoadedLibraryFunction(agent_library.c_str(), name));
}

}  // namespace

Value CreateAgentSource(const Value& args, FrameEnvironment* env) {
  AgentFunctions imported{&v_vorbisfile_run_func, &v_vorbisfile_skip_func, &v_vorbisfile_transform_func,
                          &v_vorbisfile_disconnect_func};
  const std::string library = SharedLibraryFileName("zfVorbis");
  FindAgentExport(library, AGENT_OPEN_FAILURE_EXPORT, &imported.open_failure);
  FindAgentExport(library, AGENT_DELIVERY_FAILURE_EXPORT, &imported.delivery_failure);
  AgentStreamFunctions& streams = imported.streams;
  FindAgentExport(library, AGENT_STREAM_OPEN_EXPORT, &streams.open);
  FindAgentExport(library, AGENT_STREAM_SEEK_EXPORT, &streams.seek);
  FindAgentExport(library, AGENT_STREAM_DELIVER_EXPORT, &streams.deliver);
  FindAgentExport(library, AGENT_STREAM_CLOSE_EXPORT, &streams.close);
  FindAgentExport(library, AGENT_STREAM_OPEN_FAILURE_EXPORT, &streams.open_failure);
  FindAgentExport(library, AGENT_STREAM_DELIVERY_FAILURE_EXPORT, &streams.delivery_failure);
  return CreateAgentSourceWith(args, env, imported);
}

}  // namespace zf
