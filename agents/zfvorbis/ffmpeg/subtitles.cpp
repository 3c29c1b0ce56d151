/*
 * Keeps a queue of decoded subtitles in step with the pictures. Burn drives it: it turns the
 * picture's time into microseconds, restarts the reading through SeekTo after a jump, lets
 * ReadUntil decode what is due, drops what has ended and paints what is on screen. ReadUntil hands
 * each decoded subtitle to Add, which cuts short those before it. A packet read too early stays in
 * `packet` until its time comes.
 */
#include "agents/zfvorbis/ffmpeg/subtitles.h"

#include <algorithm>
#include <limits>

#include "agents/zfvorbis/ffmpeg/decoder.h"
#include "agents/zfvorbis/ffmpeg/seek_start.h"
#include "agents/zfvorbis/ffmpeg/subtitle_paint.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

constexpr int64_t MICROSECONDS = 1000000;
constexpr int64_t NO_END = std::numeric_limits<int64_t>::max();
constexpr uint32_t UNTIL_NEXT = 0xFFFFFFFF;  // an end display time that means none

}  // namespace

SubtitleBurner::~SubtitleBurner() { Forget(); }

std::unique_ptr<SubtitleBurner> SubtitleBurner::Open(const MediaSource& source, int number, int width, int height,
                                                     int64_t origin, AVRational origin_base, std::string* why) {
  std::unique_ptr<SubtitleBurner> burner(new SubtitleBurner(width, height, origin, origin_base));
  burner->number = number;
  // Starting from the first picture's time keeps a first Burn at time 0 from counting as a jump.
  burner->last_now = av_rescale_q(origin, origin_base, AV_TIME_BASE_Q);
  burner->input = MediaInput::Open(source, why);
  if (!burner->input) return nullptr;
  MediaInput& input = *burner->input;
  const std::vector<int>* listed = source.bytes ? source.bytes->ListedSubtitles() : nullptr;
  const int count = listed ? static_cast<int>(listed->size()) : input.CountStreams(AVMEDIA_TYPE_SUBTITLE);
  if (number < 1 || number > count) {
    *why = "there is no subtitle stream " + std::to_string(number) + " (it has " + std::to_string(count) +
           ", counted from 1)";
    return nullptr;
  }
  if (listed) {
    input.SelectId((*listed)[number - 1]);
  } else {
    input.Select(input.FindStream(AVMEDIA_TYPE_SUBTITLE, number - 1));
  }
  burner->packet.reset(av_packet_alloc());
  if (!burner->packet) {
    *why = "out of memory";
    return nullptr;
  }
  // A listed stream that is not found yet gets no decoder here; ReadUntil opens it when the first
  // packet arrives.
  if (input.SelectedStream() && !burner->OpenDecoder(why)) return nullptr;
  return burner;
}

bool SubtitleBurner::OpenDecoder(std::string* why) {
  const AVStream* stream = input->SelectedStream();
  const AVCodecDescriptor* kind = avcodec_descriptor_get(stream->codecpar->codec_id);
  if (!kind || !(kind->props & AV_CODEC_PROP_BITMAP_SUB)) {
    *why = "subtitle stream " + std::to_string(number) + " is " + avcodec_get_name(stream->codecpar->codec_id) +
           " text; only bitmap subtitles can be burned in";
    return false;
  }
  codec = OpenCodec(stream, Threading::kFrames, why);
  return codec != nullptr;
}

void SubtitleBurner::Forget() {
  for (Subtitle& subtitle : subtitles) avsubtitle_free(&subtitle.decoded);
  subtitles.clear();
}

// Takes over the rectangles of `decoded`: they are freed here or later from the queue, so the
// caller must not free them. The pts is in microseconds but display times are in milliseconds: pts
// 5000000 with a start of 200 begins at 5200000.
void SubtitleBurner::Add(AVSubtitle& decoded) {
  const int64_t start = decoded.pts + int64_t{decoded.start_display_time} * 1000;
  // A new subtitle, or an empty one, takes the place of those before it.
  for (Subtitle& earlier : subtitles) earlier.end = std::min(earlier.end, start);
  const bool until_next = decoded.end_display_time == 0 || decoded.end_display_time == UNTIL_NEXT;
  if (decoded.num_rects == 0) {
    avsubtitle_free(&decoded);
    return;
  }
  subtitles.push_back({decoded, start, until_next ? NO_END : decoded.pts + int64_t{decoded.end_display_time} * 1000});
}

void SubtitleBurner::ReadUntil(int64_t now) {
  while (!ended) {
    if (!packet_waiting && !(packet_waiting = input->ReadPacket(packet.get()))) {
      ended = true;
      break;
    }
    std::string why;
    if (!codec && !OpenDecoder(&why)) {  // the stream's first packet
      DebugOutput("zfVorbis: cannot burn in subtitle stream %d: %s\n", number, why.c_str());
      ended = true;
      break;
    }
    const AVStream* stream = input->Context()->streams[packet->stream_index];
    const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    // The packet stays waiting for a later call. One without a time stamp is decoded at once.
    if (stamp != AV_NOPTS_VALUE && av_rescale_q(stamp, stream->time_base, AV_TIME_BASE_Q) > now) break;
    AVSubtitle decoded = {};
    int got = 0;
    if (avcodec_decode_subtitle2(codec.get(), &decoded, &got, packet.get()) >= 0 && got) Add(decoded);
    av_packet_unref(packet.get());
    packet_waiting = false;
  }
}

// Whatever belongs to the old position has to go before reading restarts: queued subtitles,
// decoder state, the waiting packet and the end mark, which would otherwise stop ReadUntil at
// once.
void SubtitleBurner::SeekTo(int64_t now) {
  Forget();
  if (codec) avcodec_flush_buffers(codec.get());
  av_packet_unref(packet.get());
  packet_waiting = false;
  ended = false;
  const int64_t from = now - SUBTITLE_LOOK_BACK_SECONDS * MICROSECONDS;
  const int64_t beginning = av_rescale_q(origin, origin_base, AV_TIME_BASE_Q);
  if (from <= beginning) {
    std::string why;
    std::unique_ptr<MediaInput> again = input->Reopen(&why);
    // When reopening fails the old input stays in place, but nothing more is read until another
    // jump.
    ended = !again;
    if (again) input = std::move(again);
  } else {
    input->SeekBeforeTime(from);
  }
}

void SubtitleBurner::Burn(int64_t time, const PicturePlanes& planes) {
  const int64_t now = av_rescale_q(origin + time, origin_base, AV_TIME_BASE_Q);
  // The same time again is no jump, so the queue still serves it.
  if (now < last_now || now > last_now + SUBTITLE_LOOK_BACK_SECONDS * MICROSECONDS) SeekTo(now);
  last_now = now;
  ReadUntil(now);
  while (!subtitles.empty() && subtitles.front().end <= now) {
    avsubtitle_free(&subtitles.front().decoded);
    subtitles.pop_front();
  }
  for (const Subtitle& subtitle : subtitles) {
    // A start can lie after `now`, since ReadUntil goes by the packet's stamp and the display
    // delay comes on top of that.
    if (subtitle.start > now || subtitle.end <= now) continue;
    for (unsigned i = 0; i < subtitle.decoded.num_rects; ++i) {
      PaintSubtitle(*subtitle.decoded.rects[i], width, height, planes);
    }
  }
}

}  // namespace zf
