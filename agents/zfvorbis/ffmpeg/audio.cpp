#include "agents/zfvorbis/ffmpeg/audio.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "agents/zfvorbis/ffmpeg/time.h"
#include "agents/zfvorbis/ffmpeg/wide.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

// Audio frames decoded ahead of the one being converted.
constexpr size_t DECODED_AHEAD = 16;

}  // namespace

AudioReader::AudioReader(int rate, int64_t origin, AVRational origin_base)
    : rate(rate), origin(origin), origin_base(origin_base) {}

AudioReader::~AudioReader() { av_channel_layout_uninit(&input_layout); }

std::unique_ptr<StreamDecoder> AudioReader::OpenDecoder(const MediaSource& source, int n, std::string* why) {
  return StreamDecoder::Open(source, AVMEDIA_TYPE_AUDIO, n, Threading::kFrames, why);
}

std::unique_ptr<AudioReader> AudioReader::Open(std::unique_ptr<StreamDecoder> decoder, int rate, int64_t origin,
                                               AVRational origin_base, std::string* why) {
  std::unique_ptr<AudioReader> reader(new AudioReader(rate, origin, origin_base));
  reader->decoder = std::make_unique<DecodeAhead>(std::move(decoder), DECODED_AHEAD);
  reader->frame.reset(av_frame_alloc());
  reader->lookahead.reset(av_frame_alloc());
  if (!reader->frame || !reader->lookahead) {
    *why = "out of memory";
    return nullptr;
  }
  reader->StartAtBeginning();
  // The first frame fixes the line the later ones follow, which a seek
  // finds again.
  reader->Fill(0, 1);
  return reader;
}

void AudioReader::StartAtBeginning() {
  placement = Placement::kExact;
  input_next = 0;
  queue.Restart(0);
}

int64_t AudioReader::OutputPosition(int64_t position) const {
  if (input_rate == rate) return position;
  return av_rescale_rnd(position, rate, input_rate, AV_ROUND_NEAR_INF);
}

bool AudioReader::FitResampler(const AVFrame* input) {
  AVChannelLayout layout = {};
  if (input->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    av_channel_layout_default(&layout, input->ch_layout.nb_channels);
  } else if (av_channel_layout_copy(&layout, &input->ch_layout) < 0) {
    return false;
  }
  if (resampler && input->format == input_format && input->sample_rate == input_rate &&
      av_channel_layout_compare(&layout, &input_layout) == 0) {
    av_channel_layout_uninit(&layout);
    return true;
  }
  if (resampler) DrainResampler();
  if (input_rate > 0 && input->sample_rate != input_rate) {
    input_next = av_rescale_rnd(input_next, input->sample_rate, input_rate, AV_ROUND_NEAR_INF);
  }
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* made = nullptr;
  int result = swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, rate, &layout,
                                   static_cast<AVSampleFormat>(input->format), input->sample_rate, 0, nullptr);
  resampler.reset(made);
  if (result >= 0) result = swr_init(made);
  av_channel_layout_uninit(&input_layout);
  input_layout = layout;
  input_format = input->format;
  input_rate = input->sample_rate;
  if (result < 0) {
    DebugOutput("zfVorbis: cannot convert %d-channel %s audio at %d Hz: %s\n", layout.nb_channels,
                av_get_sample_fmt_name(static_cast<AVSampleFormat>(input->format)), input->sample_rate,
                ErrorText(result).c_str());
    resampler.reset();
    return false;
  }
  return true;
}

void AudioReader::DrainResampler() {
  if (!resampler) return;
  if (input_rate != rate) {
    const int room = swr_get_out_samples(resampler.get(), 0);
    if (room > 0) {
      auto* out = reinterpret_cast<uint8_t*>(queue.Reserve(room));
      const int got = swr_convert(resampler.get(), &out, room, nullptr, 0);
      if (got > 0) queue.Commit(got);
    }
  }
  swr_init(resampler.get());
}

bool AudioReader::DecodeFrame(AVFrame* into) {
  if (!peeked) return decoder->Next(into);
  peeked = false;
  av_frame_unref(into);
  av_frame_move_ref(into, lookahead.get());
  return true;
}

const AVFrame* AudioReader::PeekFrame() {
  if (!peeked) peeked = decoder->Next(lookahead.get());
  return peeked ? lookahead.get() : nullptr;
}

std::optional<int64_t> AudioReader::NextPosition() {
  const AVFrame* next = PeekFrame();
  if (!next || next->nb_samples <= 0 || next->best_effort_timestamp == AV_NOPTS_VALUE ||
      next->sample_rate != input_rate) {
    return std::nullopt;
  }
  return SamplesBetween(origin, origin_base, next->best_effort_timestamp, decoder->TimeBase(), input_rate);
}

bool AudioReader::Near(int64_t a, int64_t b) const { return std::abs(a - b) <= std::max(1, input_rate / 1000); }

int64_t AudioReader::OnTheLine(int64_t position, int samples) const {
  if (samples != line_step || input_rate != line_rate) return position;
  const int64_t placed = NearestOnGrid(position, line_end, samples);
  return Near(placed, position) ? placed : position;
}

bool AudioReader::TakeFrame() {
  AVFrame* input = frame.get();
  if (!DecodeFrame(input)) return false;
  if (input->nb_samples <= 0) return true;
  const int64_t stamp = input->best_effort_timestamp;
  if (placement == Placement::kAnchor && stamp == AV_NOPTS_VALUE) return true;
  if (!FitResampler(input)) return false;
  if (origin == AV_NOPTS_VALUE && stamp != AV_NOPTS_VALUE) {
    origin = stamp;
    origin_base = decoder->TimeBase();
  }
  const int64_t position =
      stamp == AV_NOPTS_VALUE ? input_next : SamplesBetween(origin, origin_base, stamp, decoder->TimeBase(), input_rate);
  skip = 0;
  if (placement == Placement::kAnchor) {
    // A demuxer can give a frame the time stamp of the one after it: only a
    // frame whose successor follows on from it fixes the position.
    const std::optional<int64_t> next = NextPosition();
    if (next && !Near(*next, position + input->nb_samples)) return true;
    input_next = OnTheLine(position, input->nb_samples);
    queue.Restart(OutputPosition(input_next));
  } else {
    const int64_t off = position - input_next;
    const bool jump = !Near(position, input_next);
    // A frame off the line whose successor is back on it carries a wrong
    // time stamp (a demuxer's, taken from the next frame): it follows on.
    std::optional<int64_t> next;
    if (jump && placement == Placement::kFollow) next = NextPosition();
    const bool misstamped = next && Near(*next, input_next + input->nb_samples);
    if (placement == Placement::kExact) {
      line_end = position + input->nb_samples;
      line_step = input->nb_samples;
      line_rate = input_rate;
    }
    if (placement == Placement::kExact || (jump && !misstamped)) {
      if (off > 0) {
        DrainResampler();
        silence_due = std::max<int64_t>(0, OutputPosition(position) - queue.End());
        input_next = position;
      } else if (off < 0) {
        if (-off >= input->nb_samples) return true;
        skip = static_cast<int>(-off);
      }
    }
  }
  placement = Placement::kFollow;
  frame_waiting = true;
  return true;
}

void AudioReader::ConvertWaiting() {
  frame_waiting = false;
  const AVFrame* input = frame.get();
  const auto format = static_cast<AVSampleFormat>(input->format);
  const int channels = input->ch_layout.nb_channels;
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  const size_t step = static_cast<size_t>(av_get_bytes_per_sample(format)) * (planar ? 1 : channels);
  input_planes.resize(planar ? channels : 1);
  for (size_t p = 0; p < input_planes.size(); ++p) input_planes[p] = input->extended_data[p] + skip * step;
  const int count = input->nb_samples - skip;
  const int room = swr_get_out_samples(resampler.get(), count);
  if (room <= 0) return;
  auto* out = reinterpret_cast<uint8_t*>(queue.Reserve(room));
  const int got = swr_convert(resampler.get(), &out, room, input_planes.data(), count);
  if (got > 0) queue.Commit(got);
  input_next += count;
}

void AudioReader::Fill(int64_t keep_from, int64_t end) {
  while (queue.End() < end) {
    if (silence_due > 0) {
      const int64_t frames = std::min(silence_due, end - queue.End());
      queue.AppendSilence(frames, keep_from);
      silence_due -= frames;
    } else if (frame_waiting) {
      ConvertWaiting();
    } else if (ended) {
      break;
    } else if (!TakeFrame()) {
      DrainResampler();
      ended = true;
    }
    queue.DropBefore(keep_from);
  }
}

void AudioReader::SeekTo(int64_t first) {
  frame_waiting = false;
  peeked = false;
  silence_due = 0;
  ended = false;
  if (resampler) swr_init(resampler.get());
  const AVRational time_base = decoder->TimeBase();
  const int64_t target = TimestampAfter(origin, origin_base, first, rate, time_base);
  const int64_t beginning = TimestampAfter(origin, origin_base, 0, rate, time_base);
  for (int64_t back = UnitsIn(1, time_base);; back *= 2) {
    // Sound that has shown no time stamp yet cannot be sought by time; nor
    // can a step back past the beginning (compared wide, and at most 2^62
    // back: stamps of a broken file may lie near the ends of the range).
    if (origin == AV_NOPTS_VALUE || back > (INT64_MAX >> 1) || !(Wide{beginning} < Wide{target} - Wide{back})) {
      if (decoder->Rewind()) {
        StartAtBeginning();
      } else {
        ended = true;
      }
      return;
    }
    peeked = false;
    if (!decoder->SeekBefore(target - back)) continue;
    placement = Placement::kAnchor;
    bool more = true;
    while (more && placement == Placement::kAnchor) more = TakeFrame();
    if (placement != Placement::kAnchor && queue.Start() <= first) return;
    frame_waiting = false;
  }
}

void AudioReader::MoveTo(int64_t first) {
  if (first < queue.Start() || first > queue.End() + SEEK_AHEAD_SECONDS * rate) SeekTo(first);
}

bool AudioReader::SoundAt(int64_t sample) {
  MoveTo(sample);
  // What is queued stays: the delivery's own read follows.
  Fill(queue.Start(), sample + 1);
  return queue.End() > sample;
}

void AudioReader::Read(int64_t first, int32_t frames, int16_t* samples) {
  MoveTo(first);
  Fill(first, first + frames);
  queue.CopyOut(first, frames, samples);
  queue.DropBefore(first + frames);
}

}  // namespace zf
