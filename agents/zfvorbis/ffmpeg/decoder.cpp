#include "agents/zfvorbis/ffmpeg/decoder.h"

#include <algorithm>
#include <utility>

#include "agents/zfvorbis/ffmpeg/log.h"
#include "agents/zfvorbis/ffmpeg/picture_pool.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

// What a seek reads ahead looking for the key frame decoding begins at.
constexpr int64_t MOST_PEEKED_BYTES = 32 << 20;

// Decoding errors in a row, at the end of a stream, after which the decoder
// is taken to have nothing more.
constexpr int MOST_ERRORS_WHILE_DRAINING = 64;

// The threads a decoder decodes on, at the most. Every picture a thread has
// in hand is memory of the stream's (3 MB at 1080p), so that a count that
// follows the processors alone would let a many-core machine hold more
// than ten streams fit into the 2 GiB of a 32-bit process.
constexpr int MOST_DECODING_THREADS = 4;

// MPEG audio is decoded in floating point on every build: which of the
// library's two decoders it finds first depends on how it was built, and
// the fixed-point ones carry a dither from every frame to the next, so
// that a sample would depend on where decoding began.
const AVCodec* FindDecoder(AVCodecID id) {
  const char* name = id == AV_CODEC_ID_MP3 ? "mp3float"
                     : id == AV_CODEC_ID_MP2 ? "mp2float"
                     : id == AV_CODEC_ID_MP1 ? "mp1float"
                                             : nullptr;
  const AVCodec* chosen = name ? avcodec_find_decoder_by_name(name) : nullptr;
  return chosen ? chosen : avcodec_find_decoder(id);
}

}  // namespace

CodecHandle OpenCodec(const AVStream* stream, Threading threading, std::string* why) {
  return OpenCodec(stream->codecpar, stream->time_base, threading, why);
}

CodecHandle OpenCodec(const AVCodecParameters* parameters, AVRational time_base, Threading threading,
                      std::string* why) {
  const AVCodec* decoder = FindDecoder(parameters->codec_id);
  if (!decoder) {
    *why = std::string("no decoder for ") + avcodec_get_name(parameters->codec_id);
    return nullptr;
  }
  CodecHandle codec(avcodec_alloc_context3(decoder));
  if (!codec) {
    *why = "out of memory";
    return nullptr;
  }
  int result = avcodec_parameters_to_context(codec.get(), parameters);
  if (result >= 0) {
    codec->pkt_timebase = time_base;
    codec->thread_count = std::clamp(av_cpu_count(), 1, MOST_DECODING_THREADS);
    if (threading == Threading::kSlices) codec->thread_type = FF_THREAD_SLICE;
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) UsePicturePool(codec.get());
    // Decoders that add generated noise (AC-3) seed it from each frame, so
    // a position reached by a seek sounds exactly as when played through.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "cons_noisegen", "1", 0);
    // The inverse transform whose results are the same on every build:
    // left to itself the library picks one by processor and word size, and
    // MPEG-2 pictures then differ between the 32- and the 64-bit build.
    av_dict_set(&options, "idct", "simple", 0);
    result = avcodec_open2(codec.get(), decoder, &options);
    av_dict_free(&options);
  }
  if (result < 0) {
    // Threads the decoder cannot start (EAGAIN) have found no room for
    // their stacks.
    const bool short_of_memory = result == AVERROR(ENOMEM) || result == AVERROR(EAGAIN);
    *why = std::string("cannot open the ") + decoder->name + " decoder: " +
           (short_of_memory ? "out of memory" : ErrorText(result));
    return nullptr;
  }
  return codec;
}

std::unique_ptr<StreamDecoder> StreamDecoder::Open(const MediaSource& source, AVMediaType type, int n,
                                                   Threading threading, std::string* why) {
  std::unique_ptr<StreamDecoder> decoder(new StreamDecoder);
  decoder->input = MediaInput::Open(source, why);
  if (!decoder->input) return nullptr;
  decoder->index = decoder->input->FindStream(type, n);
  if (decoder->index < 0) {
    const int count = decoder->input->CountStreams(type);
    *why = "it has " + std::to_string(count) + " " + av_get_media_type_string(type) + " stream" +
           (count == 1 ? "" : "s");
    return nullptr;
  }
  decoder->input->Select(decoder->index);
  decoder->codec = OpenCodec(decoder->Stream(), threading, why);
  if (!decoder->codec || !decoder->AllocatePacket(why)) return nullptr;
  return decoder;
}

std::unique_ptr<StreamDecoder> StreamDecoder::Again(std::unique_ptr<StreamDecoder> used, CodecHandle codec,
                                                    std::string* why) {
  std::unique_ptr<StreamDecoder> decoder(new StreamDecoder);
  decoder->index = used->index;
  decoder->input = std::move(used->input);
  decoder->codec = std::move(codec);
  SharePicturePool(used->codec.get(), decoder->codec.get());
  used.reset();
  if (!decoder->input->ReadAgain()) {
    decoder->input = decoder->input->Reopen(why);
    if (!decoder->input) return nullptr;
  }
  if (!decoder->AllocatePacket(why)) return nullptr;
  return decoder;
}

bool StreamDecoder::AllocatePacket(std::string* why) {
  packet.reset(av_packet_alloc());
  if (!packet) *why = "out of memory";
  return packet != nullptr;
}

bool StreamDecoder::Next(AVFrame* frame) {
  const uint64_t failures = AllocationFailuresOnThisThread();
  const bool decoded = Decode(frame);
  // A picture the decoder dropped for want of memory leaves no other trace.
  if (decoded && AllocationFailuresOnThisThread() != failures) {
    av_frame_unref(frame);
    out_of_memory = true;
    return false;
  }
  if (!decoded && AllocationFailuresOnThisThread() != failures) out_of_memory = true;
  return decoded;
}

bool StreamDecoder::Decode(AVFrame* frame) {
  int errors = 0;
  out_of_memory = std::exchange(peek_short_of_memory, false);
  if (out_of_memory) return false;
  for (;;) {
    const int received = avcodec_receive_frame(codec.get(), frame);
    if (received == AVERROR(ENOMEM) || PictureBufferFailed(codec.get())) {
      av_frame_unref(frame);
      return !(out_of_memory = true);
    }
    if (received == 0) return true;
    if (received == AVERROR_EOF) return false;
    if (received != AVERROR(EAGAIN) && draining) {
      // A frame that failed at the end: the next may still come.
      if (++errors >= MOST_ERRORS_WHILE_DRAINING) return false;
      continue;
    }
    if (draining) return false;
    if (!packet_waiting && !peeked.empty()) {
      av_packet_move_ref(packet.get(), peeked.front().get());
      peeked.pop_front();
    } else if (!packet_waiting) {
      if (!input->ReadPacket(packet.get())) {
        if (input->OutOfMemory()) return !(out_of_memory = true);
        avcodec_send_packet(codec.get(), nullptr);
        draining = true;
        continue;
      }
    }
    // The decoder refuses a packet while it still has frames to give; the
    // packet then waits for the next round. Any other refusal is damage,
    // and the packet is skipped, unless memory ran out.
    const int sent = avcodec_send_packet(codec.get(), packet.get());
    if (sent == AVERROR(ENOMEM)) return !(out_of_memory = true);
    packet_waiting = sent == AVERROR(EAGAIN);
    if (!packet_waiting) av_packet_unref(packet.get());
  }
}

void StreamDecoder::Reset() {
  avcodec_flush_buffers(codec.get());
  av_packet_unref(packet.get());
  peeked.clear();
  peek_short_of_memory = false;
  packet_waiting = false;
  draining = false;
  out_of_memory = false;
}

bool StreamDecoder::SeekBefore(int64_t timestamp) {
  Reset();
  landed = AV_NOPTS_VALUE;
  if (!input->SeekBefore(timestamp)) return false;
  // Decoding begins at a key frame: what lies before the first is not
  // decoded, where the packets mark one soon enough; else all are.
  int64_t bytes = 0;
  for (;;) {
    PacketHandle read(av_packet_alloc());
    if (!read || !input->ReadPacket(read.get())) {
      // Memory that ran out here fails the first decoding after the seek.
      peek_short_of_memory = !read || input->OutOfMemory();
      break;
    }
    bytes += read->size;
    const bool key = (read->flags & AV_PKT_FLAG_KEY) != 0;
    if (key) {
      peeked.clear();
      landed = read->pts;
    }
    peeked.push_back(std::move(read));
    if (key || bytes >= MOST_PEEKED_BYTES) break;
  }
  return true;
}

bool StreamDecoder::Rewind() {
  Reset();
  std::string why;
  std::unique_ptr<MediaInput> reopened = input->Reopen(&why);
  if (!reopened) {
    DebugOutput("zfVorbis: cannot read the file from its beginning again: %s\n", why.c_str());
    return false;
  }
  input = std::move(reopened);
  return true;
}

}  // namespace zf
