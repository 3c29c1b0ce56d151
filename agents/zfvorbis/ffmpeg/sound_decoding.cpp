/*
 * Decodes the packets of one sound stream, gives its frames positions counted in input samples,
 * and resamples them into a queue of stereo 16-bit sound. Feed passes a packet to FeedDecoder,
 * whose frames go through Take, which holds one back, to Place, which settles the position and
 * hands gaps to FeedSilence and samples to Convert. `fed` is the position up to which the
 * resampler has its input, `next_position` where the next frame is expected; both count at
 * `input_rate`. A null packet flushes what is held and ends the decoding. One made by OpenWalk
 * records positions and makes no sound.
 */
#include "agents/zfvorbis/ffmpeg/sound_decoding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "agents/zfvorbis/ffmpeg/decoder.h"
#include "agents/zfvorbis/ffmpeg/log.h"
#include "agents/zfvorbis/ffmpeg/time.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

// Sample frames of silence fed to the resampler at a time.
constexpr int SILENCE_FRAMES = 4096;

}  // namespace

// A length that every frame of a Vorbis stream is a multiple of, since a frame is a quarter of the
// block before plus a quarter of its own: blocks of 256 and 2048 give 128, 576 or 1024 samples,
// all multiples of 64. 0 for other codecs and for headers that do not parse.
int FrameGrid(const AVCodecParameters* parameters) {
  if (parameters->codec_id != AV_CODEC_ID_VORBIS) return 0;
  // The three headers, laced: 2, then the lengths of the first two in runs
  // of 255; the identification header first, its block sizes in byte 28.
  const uint8_t* data = parameters->extradata;
  const int size = parameters->extradata_size;
  if (!data || size < 3 || data[0] != 2) return 0;
  int at = 1;
  while (at < size && data[at] == 255) ++at;
  if (at >= size) return 0;
  ++at;  // the rest of the first length
  while (at < size && data[at] == 255) ++at;
  ++at;  // the second length's last byte
  constexpr int BLOCK_SIZES = 28;
  if (at + BLOCK_SIZES >= size || data[at] != 1 || std::memcmp(data + at + 1, "vorbis", 6) != 0) return 0;
  // The low four bits are the exponent of the short block: 8 gives 256, and so a grid of 64.
  const int short_block = 1 << (data[at + BLOCK_SIZES] & 0x0F);
  return short_block >= 64 ? short_block / 4 : 0;
}

SoundDecoding::~SoundDecoding() { av_channel_layout_uninit(&input_layout); }

std::unique_ptr<SoundDecoding> SoundDecoding::Make(const AVCodecParameters* parameters, const SoundLine& line,
                                                   int rate, std::string* why) {
  std::unique_ptr<SoundDecoding> decoding(new SoundDecoding(line, rate));
  // Threads within a frame only (audio decoders have none): frames come
  // out in order as on one thread.
  decoding->codec = OpenCodec(parameters, line.time_base, Threading::kSlices, why);
  if (!decoding->codec) return nullptr;
  decoding->decoded.reset(av_frame_alloc());
  decoding->held.reset(av_frame_alloc());
  if (!decoding->decoded || !decoding->held) {
    *why = "out of memory";
    return nullptr;
  }
  return decoding;
}

std::unique_ptr<SoundDecoding> SoundDecoding::Open(const AVCodecParameters* parameters, const SoundLine& line,
                                                   int rate, int64_t start, Entry entry, int64_t until,
                                                   std::string* why) {
  std::unique_ptr<SoundDecoding> decoding = Make(parameters, line, rate, why);
  if (!decoding) return nullptr;
  // Settles how far the first frame's stamp is believed: at the beginning as it stands, within the
  // stream after a check against the frame that follows, and at a known position not at all.
  switch (entry.kind) {
    case Entry::kBeginning:
      decoding->placement = Placement::kExact;
      decoding->next_position = 0;
      break;
    case Entry::kWithin:
      decoding->placement = Placement::kAnchor;
      decoding->next_position = start;
      break;
    case Entry::kAt:
      decoding->placement = Placement::kAt;
      decoding->next_position = entry.at;
      break;
  }
  decoding->fed = start;
  // Input samples between two points where both rates meet: 44100 and 48000 Hz share 300, so 147
  // input samples span exactly 160 output ones.
  decoding->meeting_step = line.rate / std::gcd(rate, line.rate);
  decoding->queue.Restart(av_rescale(start, rate, line.rate));
  // A little beyond `until`, for the resampler's look-ahead.
  decoding->needed = av_rescale_rnd(until, line.rate, rate, AV_ROUND_UP) + line.rate / 10;
  return decoding;
}

std::unique_ptr<SoundDecoding> SoundDecoding::OpenWalk(const AVCodecParameters* parameters, const SoundLine& line,
                                                       std::string* why) {
  std::unique_ptr<SoundDecoding> decoding = Make(parameters, line, line.rate, why);
  if (decoding) decoding->walking = true;
  return decoding;
}

std::vector<SoundDecoding::Placed> SoundDecoding::TakePlaced() {
  std::vector<Placed> taken;
  taken.swap(placed);
  return taken;
}

void SoundDecoding::Feed(const AVPacket* packet) {
  if (ended || out_of_memory) return;
  // A decoder can drop a frame for want of memory without returning an error, so the failures
  // counted on this thread are compared as well.
  const uint64_t failures = AllocationFailuresOnThisThread();
  FeedDecoder(packet);
  if (AllocationFailuresOnThisThread() != failures) out_of_memory = true;
}

void SoundDecoding::FeedDecoder(const AVPacket* packet) {
  for (;;) {
    const int sent = avcodec_send_packet(codec.get(), packet);
    // A packet the decoder rejects is skipped, as a player skips it,
    // unless memory ran out.
    int received;
    while ((received = avcodec_receive_frame(codec.get(), decoded.get())) == 0) Take(decoded.get());
    if (sent == AVERROR(ENOMEM) || received == AVERROR(ENOMEM)) out_of_memory = true;
    if (out_of_memory) return;
    // EAGAIN from the send means the packet was not taken because frames were waiting. Now that
    // those are received, the same packet is sent again; any other result leaves the loop, so that
    // no packet is decoded twice.
    if (sent != AVERROR(EAGAIN)) break;
    if (received != AVERROR(EAGAIN)) break;
  }
  if (packet) return;
  // Has to come before Drain, as the last frame still goes through the resampler.
  if (holding) Place(held.get(), nullptr);
  holding = false;
  Drain();
  ended = true;
}

// Place judges a stamp by the frame after it, so each frame waits here until its successor is
// decoded.
void SoundDecoding::Take(AVFrame* frame) {
  if (holding) Place(held.get(), frame);
  av_frame_unref(held.get());
  av_frame_move_ref(held.get(), frame);
  holding = true;
}

bool SoundDecoding::PositionOf(const AVFrame* input, int64_t* position) const {
  if (input->best_effort_timestamp == AV_NOPTS_VALUE || input->nb_samples <= 0 || input->sample_rate != input_rate) {
    return false;
  }
  *position = SamplesBetween(line.origin, line.origin_base, input->best_effort_timestamp, line.time_base, input_rate);
  return true;
}

bool SoundDecoding::Follows(int64_t stamped, int64_t expected, int samples) const {
  // A stamp within: as far in as a frame reaches, or the stream's first
  // (its last frame may be short).
  if (line.stamped_within) {
    return stamped >= expected - Tolerance() && stamped <= expected + std::max(samples, line.step);
  }
  // For 1024 samples a stamp may be off by 512, or by Tolerance() where that is more.
  return std::abs(stamped - expected) <= std::max(Tolerance(), samples / 2);
}

void SoundDecoding::Place(const AVFrame* input, const AVFrame* next) {
  const int samples = input->nb_samples;
  if (samples <= 0) return;
  const bool stamped = input->best_effort_timestamp != AV_NOPTS_VALUE;
  if (placement == Placement::kAnchor && !stamped) return;
  // Comes before any position is read, as a change of sample rate rescales `next_position`, `fed`
  // and `needed`.
  if (!FitResampler(input)) return;
  int64_t position = next_position;
  if (stamped) {
    PositionOf(input, &position);
    int64_t after = 0;
    const bool next_known = next && PositionOf(next, &after);
    if (placement == Placement::kAnchor) {
      // A demuxer can give a frame the time stamp of the one after it: only
      // a frame whose successor follows on from it fixes the position.
      if (next_known && !Follows(after, position + samples, samples)) return;
      // A stamp rounded to its container's clock is put back on the line.
      if (samples == line.step && input_rate == line.rate) {
        const int64_t on_grid = NearestOnGrid(position, line.end, samples);
        // A frame of 1152 samples is moved by at most 576, or Tolerance() where that is larger;
        // beyond that its stamp stands.
        if (std::abs(on_grid - position) <= std::max(Tolerance(), samples / 2)) position = on_grid;
      } else if (line.grid > 1 && input_rate == line.rate) {
        position = NearestOnGrid(position, line.end, line.grid);
      }
    } else if (placement == Placement::kFollow) {
      // With 10240 expected and 1024 samples, a stamp of 10300 is taken as 10240, so rounding
      // opens no gaps. One of 20000, far outside the tolerance, counts as a real jump unless the
      // next frame carries on near 11264, which shows this stamp alone to be wrong.
      const bool misstamped = next_known && Follows(after, next_position + samples, samples);
      if (Follows(position, next_position, samples) || misstamped) position = next_position;
    }
  }
  if (placement == Placement::kAt) position = next_position;
  if (walking) {
    placement = Placement::kFollow;
    next_position = position + samples;
    placed.push_back({input->pkt_pos, position});
    return;
  }
  // The stream's first sample, where the two rates meet there, starts the
  // resampler itself, as playing the stream through does.
  if (placement == Placement::kExact && position > fed && (position - fed) % meeting_step == 0) {
    // From 44100 to 48000 Hz with `fed` at 0, a first sample at 441 falls exactly on output 480:
    // the queue begins there and no silence is fed.
    fed = position;
    queue.Restart(av_rescale(position, rate, input_rate));
  }
  placement = Placement::kFollow;
  next_position = position + samples;
  if (position > fed) {
    FeedSilence(position - fed);
    fed = position;
  }
  // Samples before `fed` were given already or lie before the start: with `fed` at 5000, a frame
  // of 1024 at 4400 loses its first 600 and gives 424.
  const int64_t skip = fed - position;
  if (skip >= samples) return;
  Convert(input, static_cast<int>(std::max<int64_t>(0, skip)), static_cast<int>(samples - std::max<int64_t>(0, skip)));
}

bool SoundDecoding::FitResampler(const AVFrame* input) {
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
  // The old resampler still holds the tail of the sound before the change, which has to reach the
  // queue before it is replaced.
  if (resampler) Drain();
  if (input->sample_rate != input_rate && input->sample_rate > 0) {
    // Positions count samples at the input's rate: one second in, 44100 becomes 48000 when the
    // rate changes from 44100 to 48000 Hz.
    next_position = av_rescale_rnd(next_position, input->sample_rate, input_rate, AV_ROUND_NEAR_INF);
    fed = av_rescale_rnd(fed, input->sample_rate, input_rate, AV_ROUND_NEAR_INF);
    needed = av_rescale_rnd(needed, input->sample_rate, input_rate, AV_ROUND_NEAR_INF);
  }
  if (walking) {
    av_channel_layout_uninit(&layout);
    if (input->sample_rate > 0) input_rate = input->sample_rate;
    return true;
  }
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* made = nullptr;
  int result = swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, rate, &layout,
                                   static_cast<AVSampleFormat>(input->format), input->sample_rate, 0, nullptr);
  resampler.reset(made);
  if (result >= 0) result = swr_init(made);
  if (result == AVERROR(ENOMEM)) out_of_memory = true;
  av_channel_layout_uninit(&input_layout);
  // Hands over the memory of `layout`, which is therefore not released here.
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
  const auto format = static_cast<AVSampleFormat>(input_format);
  const int channels = layout.nb_channels;
  const int bytes = av_samples_get_buffer_size(nullptr, channels, SILENCE_FRAMES, format, 1);
  silence.assign(bytes > 0 ? static_cast<size_t>(bytes) : 0, 0);
  if (bytes > 0) {
    std::vector<uint8_t*> planes(av_sample_fmt_is_planar(format) ? channels : 1);
    av_samples_fill_arrays(planes.data(), nullptr, silence.data(), channels, SILENCE_FRAMES, format, 1);
    // Zero bytes are not silence in every format: unsigned 8-bit samples rest at 0x80.
    av_samples_set_silence(planes.data(), 0, SILENCE_FRAMES, channels, format);
  }
  return true;
}

void SoundDecoding::Convert(const AVFrame* input, int skip, int count) {
  const auto format = static_cast<AVSampleFormat>(input_format);
  const int channels = input_layout.nb_channels;
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  // Bytes from one sample to the next within a plane: for 16-bit stereo 2 when planar, 4 when
  // interleaved.
  const size_t step = static_cast<size_t>(av_get_bytes_per_sample(format)) * (planar ? 1 : channels);
  // FitResampler lays the silence out with an alignment of 1, so its planes follow one another
  // without padding and this division finds them.
  const size_t plane_bytes = planar ? silence.size() / static_cast<size_t>(channels) : 0;
  input_planes.resize(planar ? channels : 1);
  for (size_t p = 0; p < input_planes.size(); ++p) {
    input_planes[p] = input ? input->extended_data[p] + skip * step : silence.data() + p * plane_bytes;
  }
  const int room = swr_get_out_samples(resampler.get(), count);
  if (room <= 0) return;
  auto* out = reinterpret_cast<uint8_t*>(queue.Reserve(room));
  // `room` is an upper bound: the resampler keeps some input back for its filter, and only the
  // frames that came out are committed.
  const int got = swr_convert(resampler.get(), &out, room, input_planes.data(), count);
  if (got > 0) queue.Commit(got);
  if (got == AVERROR(ENOMEM)) out_of_memory = true;
  fed += count;
}

void SoundDecoding::FeedSilence(int64_t count) {
  // Keeps a long gap from being converted past `needed`; a count that turns negative feeds
  // nothing.
  count = std::min(count, needed - fed);
  while (count > 0 && !silence.empty()) {
    const int frames = static_cast<int>(std::min<int64_t>(count, SILENCE_FRAMES));
    Convert(nullptr, 0, frames);
    count -= frames;
  }
}

void SoundDecoding::Drain() {
  if (!resampler) return;
  const int room = swr_get_out_samples(resampler.get(), 0);
  if (room > 0) {
    auto* out = reinterpret_cast<uint8_t*>(queue.Reserve(room));
    // Null input makes the resampler give out the samples it kept back.
    const int got = swr_convert(resampler.get(), &out, room, nullptr, 0);
    if (got > 0) queue.Commit(got);
    if (got == AVERROR(ENOMEM)) out_of_memory = true;
  }
  // Clears the flushed state, so that the resampler could take new input.
  swr_init(resampler.get());
}

}  // namespace zf
