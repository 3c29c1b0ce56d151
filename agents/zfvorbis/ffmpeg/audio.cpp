/*
 * Cuts the output into one-second blocks and decodes each from a start that its number alone
 * decides. Read and SoundAt ask BlockAt, which returns a kept block or has Decode make it: StartOf
 * computes the start, Locate finds its packet, and a SoundDecoding is fed from `history` until the
 * block is covered. `history` must stay an unbroken run of packets up to where the input is read,
 * so seeking and rewinding empty it first. FindLine has to come before the first block, since it
 * sets the stream's rate, origin and first stamp.
 */
#include "agents/zfvorbis/ffmpeg/audio.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "agents/zfvorbis/ffmpeg/decoder.h"
#include "agents/zfvorbis/ffmpeg/seek_start.h"
#include "agents/zfvorbis/ffmpeg/time.h"
#include "agents/zfvorbis/ffmpeg/wide.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

// What the decoding of a block starts before it: the decoder by half a
// second, enough for every codec's priming, overlap and bit reservoir; the
// resampler by 1/50 s, more than its filter reaches.
constexpr int PREROLL_PARTS = 2;
constexpr int LEAD_PARTS = 50;

// Packets kept for the next block beyond this are forgotten from the
// oldest on (a stream whose packets carry no time stamps).
constexpr int64_t MOST_HISTORY_BYTES = 64 << 20;

int64_t StampOf(const AVPacket* packet) { return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts; }

// Rounds down where plain division rounds towards zero: -7 by 160 gives -1, not 0, so a start
// before sample 0 moves earlier, not later. `den` must be positive.
int64_t FloorDivide(int64_t num, int64_t den) { return num / den - (num % den < 0 ? 1 : 0); }

}  // namespace

std::unique_ptr<MediaInput> AudioReader::OpenInput(const MediaSource& source, int n, std::string* why) {
  std::unique_ptr<MediaInput> input = MediaInput::Open(source, why);
  if (!input) return nullptr;
  const int index = input->FindStream(AVMEDIA_TYPE_AUDIO, n);
  if (index < 0) {
    *why = "it has " + std::to_string(input->CountStreams(AVMEDIA_TYPE_AUDIO)) + " audio streams";
    return nullptr;
  }
  input->Select(index);
  return input;
}

std::unique_ptr<AudioReader> AudioReader::Open(std::unique_ptr<MediaInput> input, int rate, int64_t origin,
                                               AVRational origin_base, std::string* why) {
  std::unique_ptr<AudioReader> reader(new AudioReader(std::move(input), rate));
  reader->block_frames = rate;
  if (!reader->FindLine(origin, origin_base, why)) return nullptr;
  return reader;
}

bool AudioReader::FindLine(int64_t origin, AVRational origin_base, std::string* why) {
  const AVStream* stream = input->SelectedStream();
  // A copy of its own, because Rewind replaces `input` or leaves it null, while each later decoder
  // is still opened from these parameters.
  parameters.reset(avcodec_parameters_alloc());
  if (!parameters || avcodec_parameters_copy(parameters.get(), stream->codecpar) < 0) {
    *why = "out of memory";
    return false;
  }
  line.time_base = stream->time_base;
  CodecHandle codec = OpenCodec(parameters.get(), line.time_base, Threading::kSlices, why);
  FrameHandle frame(av_frame_alloc());
  if (!codec) return false;
  if (!frame) {
    *why = "out of memory";
    return false;
  }
  history_from_beginning = true;
  // The packets read here stay in `history` for the first block. At the end a null packet is sent
  // once to drain the decoder, which finds the sound of a stream so short that its frames come out
  // only then.
  for (size_t i = 0; !has_sound;) {
    const AVPacket* packet = i < history.size() || ReadOn() ? history[i++].get() : nullptr;
    avcodec_send_packet(codec.get(), packet);
    while (!has_sound && avcodec_receive_frame(codec.get(), frame.get()) == 0) has_sound = frame->nb_samples > 0;
    if (!packet) break;
  }
  if (read_out_of_memory) {
    *why = "out of memory";
    return false;
  }
  first_stamp = INT64_MIN;
  for (const PacketHandle& packet : history) {
    if (StampOf(packet.get()) != AV_NOPTS_VALUE) {
      first_stamp = StampOf(packet.get());
      break;
    }
  }
  if (!has_sound) return true;
  const int64_t stamp = frame->best_effort_timestamp;
  if (origin == AV_NOPTS_VALUE) {
    // The clamp to 0 also covers a stream without any stamps, whose `first_stamp` is still
    // INT64_MIN.
    origin = stamp != AV_NOPTS_VALUE ? stamp : std::max<int64_t>(first_stamp, 0);
    origin_base = line.time_base;
  }
  line.origin = origin;
  line.origin_base = origin_base;
  line.rate = frame->sample_rate > 0 ? frame->sample_rate : rate;
  line.step = frame->nb_samples;
  line.stamped_within = parameters->codec_id == AV_CODEC_ID_PCM_DVD;
  line.grid = FrameGrid(parameters.get());
  line.end =
      (stamp == AV_NOPTS_VALUE ? 0 : SamplesBetween(origin, origin_base, stamp, line.time_base, line.rate)) + line.step;
  return true;
}

// At 48000 out and 44100 in, the rates share 300, so every 160 output samples meet 147 input
// samples. Block 1 begins at 48000; 1/50 s earlier is 47040, which is meeting 294 and input sample
// 43218. The decoder's threshold lies 22050 input samples before that, at 21168, converted to the
// stream's time base.
AudioReader::BlockStart AudioReader::StartOf(int64_t k) const {
  const int common = std::gcd(rate, line.rate);
  const int64_t output_step = rate / common;  // where the two rates meet: every output_step output samples
  const int64_t input_step = line.rate / common;
  const int64_t meeting = FloorDivide(k * block_frames - rate / LEAD_PARTS, output_step);
  BlockStart start;
  start.input = meeting * input_step;
  start.threshold = TimestampAfter(line.origin, line.origin_base, start.input - line.rate / PREROLL_PARTS, line.rate,
                                   line.time_base);
  start.from_beginning = start.threshold <= first_stamp;
  return start;
}

// The blocks are reused in turn, so the reference holds only until later calls come round to its
// slot; callers finish with it before asking for another.
const AudioReader::Block& AudioReader::BlockAt(int64_t k) {
  for (const Block& block : blocks) {
    if (block.index == k) return block;
  }
  Block& block = blocks[next_block];
  next_block = (next_block + 1) % blocks.size();
  Decode(k, &block);
  // A block cut short for want of memory is not kept: it is decoded again
  // when asked for again.
  if (out_of_memory) block.index = -1;
  return block;
}

void AudioReader::Decode(int64_t k, Block* block) {
  const int64_t first = k * block_frames;
  const int64_t end = first + block_frames;
  block->index = k;
  block->samples.assign(static_cast<size_t>(2 * block_frames), 0);
  block->sound_end = INT64_MAX;
  // Blocks starting more than one block past the known end are left silent without decoding. With
  // blocks of 48000 and an end at 100000, block 3 (from 144000) is still tried and block 4 (from
  // 192000) is not.
  if (!has_sound || first - block_frames > known_end) {
    block->sound_end = has_sound ? known_end : 0;
    return;
  }
  const BlockStart start = StartOf(k);
  size_t index = Locate(start);
  SoundDecoding::Entry entry;
  entry.kind = start.from_beginning ? SoundDecoding::Entry::kBeginning : SoundDecoding::Entry::kWithin;
  LpcmEntry lpcm;
  if (!start.from_beginning && index < history.size() && EnterLpcm(history[index].get(), &lpcm)) {
    entry = {SoundDecoding::Entry::kAt, lpcm.position};
  }
  if (out_of_memory || read_out_of_memory) {
    out_of_memory = true;
    return;
  }
  std::string why;
  std::unique_ptr<SoundDecoding> decoding =
      SoundDecoding::Open(parameters.get(), line, rate, start.input, entry, end, &why);
  if (!decoding) {
    DebugOutput("zfVorbis: cannot decode the sound: %s\n", why.c_str());
    block->sound_end = first;
    return;
  }
  // The packet from the walk is fed in place of the one at `index`, which is therefore stepped
  // over.
  if (lpcm.packet) {
    decoding->Feed(lpcm.packet.get());
    ++index;
  }
  for (; decoding->Output().End() < end && !decoding->OutOfMemory(); ++index) {
    if (index >= history.size() && !ReadOn()) {
      if (read_out_of_memory) break;
      // A null packet marks the end of the input. Only after it is the output's end taken as that
      // of the sound, and kept in `known_end` for later blocks too.
      decoding->Feed(nullptr);
      block->sound_end = decoding->Output().End();
      known_end = std::min(known_end, block->sound_end);
      break;
    }
    decoding->Feed(history[index].get());
  }
  if (decoding->OutOfMemory() || read_out_of_memory) {
    out_of_memory = true;
    return;
  }
  decoding->Output().CopyOut(first, static_cast<int32_t>(block_frames), block->samples.data());
  // Keeps what the next block starts from, so that playing on needs no seek. It runs after the
  // feeding loop because dropping packets shifts the indexes into `history`.
  Forget(StartOf(k + 1).threshold);
}

bool AudioReader::EnterLpcm(const AVPacket* packet, LpcmEntry* entry) {
  if (!line.stamped_within) return false;
  if (!lpcm_walk && input && !lpcm_walk_failed) {
    std::string why;
    lpcm_walk = LpcmWalk::Open(*input, parameters.get(), line, &why);
    if (!lpcm_walk) {
      DebugOutput("zfVorbis: cannot count the LPCM sound from its beginning: %s\n", why.c_str());
      lpcm_walk_failed = true;
    }
  }
  if (!lpcm_walk) return false;
  if (lpcm_walk->EntryAt(packet, entry)) return true;
  // A walk that ran out of memory is begun again when asked again.
  if (lpcm_walk->OutOfMemory()) {
    lpcm_walk.reset();
    out_of_memory = true;
  }
  return false;
}

bool AudioReader::ReadOn() {
  read_out_of_memory = false;
  if (!input || input_ended) return false;
  PacketHandle packet(av_packet_alloc());
  if (!packet || !input->ReadPacket(packet.get())) {
    // Memory running out is no end: reading takes up there again.
    read_out_of_memory = !packet || input->OutOfMemory();
    input_ended = !read_out_of_memory;
    return false;
  }
  if (StampOf(packet.get()) != AV_NOPTS_VALUE) last_stamp = StampOf(packet.get());
  history_bytes += packet->size;
  history.push_back(std::move(packet));
  return true;
}

// Tries the packets at hand first, then reading on, and seeks last. After a Rewind `history` is
// empty, and index 0 stands for the packet Decode will read next.
size_t AudioReader::Locate(const BlockStart& start) {
  if (start.from_beginning) {
    if (!history_from_beginning) Rewind();
    return 0;
  }
  // A start far ahead of what is read is reached by a seek rather than by
  // reading everything up to it.
  const bool far_ahead = last_stamp != AV_NOPTS_VALUE &&
                         Wide{UnitsIn(SEEK_AHEAD_SECONDS, line.time_base)} < Wide{start.threshold} - Wide{last_stamp};
  size_t index = 0;
  if (!far_ahead && Find(start.threshold, &index)) return index;
  SeekBefore(start.threshold);
  return Find(start.threshold, &index) ? index : 0;
}

bool AudioReader::Find(int64_t threshold, size_t* index) {
  if (history.empty() && !ReadOn()) return false;
  const int64_t oldest = StampOf(history.front().get());
  if (!history_from_beginning && (oldest == AV_NOPTS_VALUE || oldest > threshold)) return false;
  // On to the first packet past the threshold; those before the last one
  // at or before it are not needed.
  while ((last_stamp == AV_NOPTS_VALUE || last_stamp <= threshold) && ReadOn()) {
    if (last_stamp != AV_NOPTS_VALUE && last_stamp <= threshold && StampOf(history.back().get()) == last_stamp) {
      Forget(threshold);
    }
  }
  for (size_t j = history.size(); j-- > 0;) {
    const int64_t stamp = StampOf(history[j].get());
    if (stamp != AV_NOPTS_VALUE && stamp <= threshold) {
      *index = j;
      return true;
    }
  }
  return false;
}

// A seek may land too late: with a threshold of 1000 and a first packet stamped 1200, the try is
// dropped and the next one uses another `back`. Rewind takes over when a try would reach the
// beginning or a seek fails.
void AudioReader::SeekBefore(int64_t threshold) {
  for (int64_t back = NextStepBack(0, line.time_base);; back = NextStepBack(back, line.time_base)) {
    // Not back past the beginning (compared wide, and at most 2^62 back:
    // stamps of a broken file may lie near the ends of the range).
    if (!input || back > (INT64_MAX >> 1) || !(Wide{first_stamp} < Wide{threshold} - Wide{back})) {
      Rewind();
      return;
    }
    // What is held does not join up with what will be read next, and a set `input_ended` would
    // keep ReadOn from reading at the new place.
    history.clear();
    history_bytes = 0;
    history_from_beginning = false;
    last_stamp = AV_NOPTS_VALUE;
    input_ended = false;
    if (!input->SeekBefore(threshold - back)) {
      Rewind();
      return;
    }
    // Reading begins with a packet whose time is known.
    while (ReadOn() && StampOf(history.back().get()) == AV_NOPTS_VALUE) {
      history_bytes -= history.back()->size;
      history.pop_back();
    }
    if (!history.empty() && StampOf(history.front().get()) <= threshold) return;
  }
}

void AudioReader::Rewind() {
  history.clear();
  history_bytes = 0;
  history_from_beginning = true;
  last_stamp = AV_NOPTS_VALUE;
  input_ended = false;
  if (!input) return;
  std::string why;
  input = input->Reopen(&why);
  if (!input) DebugOutput("zfVorbis: cannot read the file from its beginning again: %s\n", why.c_str());
}

void AudioReader::Forget(int64_t threshold) {
  size_t keep_from = 0;
  for (size_t j = history.size(); j-- > 0;) {
    const int64_t stamp = StampOf(history[j].get());
    if (stamp != AV_NOPTS_VALUE && stamp <= threshold) {
      keep_from = j;
      break;
    }
  }
  // With the packet to keep at index 3, three are dropped whatever their size; after that, more go
  // only while the bytes exceed the limit. The newest packet stays in either case. Once one has
  // been dropped, a block from the beginning needs a Rewind.
  while (history.size() > 1 && (keep_from > 0 || history_bytes > MOST_HISTORY_BYTES)) {
    history_bytes -= history.front()->size;
    history.pop_front();
    history_from_beginning = false;
    if (keep_from > 0) --keep_from;
  }
}

void AudioReader::Read(int64_t first, int32_t frames, int16_t* samples) {
  out_of_memory = false;
  while (frames > 0) {
    const int64_t k = FloorDivide(first, block_frames);
    const Block& block = BlockAt(k);
    // With blocks of 48000, 2000 frames from 47000 are 1000 from block 0 at offset 47000 and 1000
    // from the start of block 1.
    const int64_t offset = first - k * block_frames;
    const auto count = static_cast<int32_t>(std::min<int64_t>(frames, block_frames - offset));
    std::memcpy(samples, block.samples.data() + 2 * offset, static_cast<size_t>(count) * 2 * sizeof(int16_t));
    samples += 2 * count;
    first += count;
    frames -= count;
  }
}

bool AudioReader::SoundAt(int64_t sample) {
  out_of_memory = false;
  const Block& block = BlockAt(FloorDivide(sample, block_frames));
  return !out_of_memory && sample < block.sound_end;
}

}  // namespace zf
