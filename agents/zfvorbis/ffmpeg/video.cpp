#include "agents/zfvorbis/ffmpeg/video.h"

#include <algorithm>
#include <utility>

#include "agents/zfvorbis/ffmpeg/codec_opening.h"
#include "agents/zfvorbis/ffmpeg/seek_start.h"
#include "agents/zfvorbis/ffmpeg/time.h"

namespace zf {
namespace {

// Pictures decoded ahead of the one on screen.
constexpr size_t DECODED_AHEAD = 6;

}  // namespace

std::unique_ptr<VideoReader> VideoReader::Open(const MediaSource& source, int fps,
                                               const std::function<void(const MediaInput&)>& meanwhile,
                                               std::string* why) {
  std::unique_ptr<VideoReader> reader(new VideoReader);
  // The first picture fixes the size and the origin. A decoder of its own
  // finds it, its threads within each picture: one whose threads take a
  // picture each decodes as many before it gives the first, for nothing
  // when the first request is a seek. It leaves out the work that only
  // makes the picture: the decoder that serves the pictures, opened
  // meanwhile for the stream as its layout was read, starts again on what
  // it has read and decodes that picture in full when it is shown.
  std::unique_ptr<StreamDecoder> first_finder =
      StreamDecoder::Open(source, AVMEDIA_TYPE_VIDEO, 0, Threading::kSlices, why);
  if (!first_finder) return nullptr;
  first_finder->KeepWhatIsRead();
  first_finder->SkipPictureWork();
  CodecOpening serving(first_finder->Stream(), Threading::kFrames);
  meanwhile(first_finder->Input());
  reader->rate = PictureRate(fps);
  reader->current.frame.reset(av_frame_alloc());
  reader->upcoming.frame.reset(av_frame_alloc());
  if (!reader->current.frame || !reader->upcoming.frame) {
    *why = "out of memory";
    return nullptr;
  }
  const AVStream* stream = first_finder->Stream();
  const AVRational stream_rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  if (stream_rate.num > 0 && stream_rate.den > 0) {
    reader->interval = std::max<int64_t>(1, av_rescale_q(1, av_inv_q(stream_rate), stream->time_base));
  }
  AVFrame* first = reader->upcoming.frame.get();
  // An elementary stream carries no time stamps: its pictures follow each
  // other at the coded rate from 0.
  reader->counted = first_finder->Input().CarriesNoTimeStamps();
  do {
    if (!first_finder->Next(first)) {
      *why = first_finder->OutOfMemory() ? "out of memory" : "no picture of its video stream can be decoded";
      return nullptr;
    }
    ++reader->unseen_decoded;
  } while (!reader->counted && first->best_effort_timestamp == AV_NOPTS_VALUE);
  reader->origin = reader->counted ? 0 : first->best_effort_timestamp;
  reader->traits = TraitsOf(*first, *stream);
  reader->upcoming.valid = true;
  reader->width = first->width & ~1;
  reader->height = first->height & ~1;
  if (reader->width < 2 || reader->height < 2) {
    *why = "its pictures of " + std::to_string(first->width) + "x" + std::to_string(first->height) +
           " are too small";
    return nullptr;
  }
  CodecHandle codec = serving.Take(why);
  if (!codec) return nullptr;
  std::unique_ptr<StreamDecoder> decoder = StreamDecoder::Again(std::move(first_finder), std::move(codec), why);
  if (!decoder) return nullptr;
  reader->decoder = std::make_unique<DecodeAhead>(std::move(decoder), DECODED_AHEAD);
  return reader;
}

bool VideoReader::FillInUpcoming() {
  AVFrame* frame = upcoming.frame.get();
  for (; unseen_decoded > 0; --unseen_decoded) {
    // These pictures were decoded at the open, so the stream does not end
    // before them: a decoder that gives none has run out of memory, which
    // one that runs out inside a picture may only say as damage.
    if (!decoder->Next(frame)) {
      out_of_memory = true;
      return upcoming.valid = false;
    }
  }
  return true;
}

bool VideoReader::DecodeUpcoming() {
  AVFrame* frame = upcoming.frame.get();
  if (!decoder->Next(frame)) {
    out_of_memory = decoder->OutOfMemory();
    return upcoming.valid = false;
  }
  const int64_t stamp = counted ? AV_NOPTS_VALUE : frame->best_effort_timestamp;
  // A picture without a time stamp follows the one before it (the first
  // of a counted stream is at 0).
  if (stamp != AV_NOPTS_VALUE) {
    upcoming.time = stamp - origin;
  } else {
    upcoming.time = counted && !current.valid ? 0 : current.time + interval;
  }
  return upcoming.valid = true;
}

int64_t VideoReader::EndOfCurrent() const {
  const int64_t duration = counted ? 0 : current.frame->pkt_duration;
  return current.time + (duration > 0 ? duration : interval);
}

bool VideoReader::SeekTo(int64_t latest) {
  current.valid = false;
  unseen_decoded = 0;
  // To the key frame at or before the picture itself first; while the
  // container lands after it, from further back.
  for (int64_t back = 0;; back = NextStepBack(back, TimeBase())) {
    const int64_t start = latest - back;
    const bool from_beginning = start <= 0;
    if (from_beginning) {
      if (!decoder->Rewind()) return upcoming.valid = false;
    } else if (!decoder->SeekBefore(origin + start)) {
      continue;
    } else if (decoder->Landed() != AV_NOPTS_VALUE && decoder->Landed() - origin > latest) {
      continue;  // landed after the picture, as its first packet shows: further back, with nothing decoded
    }
    // Away from the beginning, decoding starts at a key frame with a time
    // stamp: what comes before it was decoded without its references.
    bool found = DecodeUpcoming();
    while (found && !from_beginning &&
           (!upcoming.frame->key_frame || upcoming.frame->best_effort_timestamp == AV_NOPTS_VALUE)) {
      found = DecodeUpcoming();
    }
    if (from_beginning || out_of_memory) return found;
    if (found && upcoming.time <= latest) return true;
  }
}

bool VideoReader::KeyFrameAhead(int64_t latest) {
  if (latest - upcoming.time <= static_cast<int64_t>(DECODED_AHEAD) * interval) return false;
  const std::optional<int64_t> key = decoder->KeyFrameBefore(origin + latest);
  return key && *key - origin > upcoming.time + static_cast<int64_t>(DECODED_AHEAD) * interval;
}

const AVFrame* VideoReader::PictureAt(int64_t ticks, int64_t after) {
  const int64_t latest = LatestShownAt(ticks, after, rate, TimeBase());
  // After memory ran out the stream is taken up afresh by a seek.
  const bool failed = out_of_memory;
  out_of_memory = false;
  const bool behind = current.valid ? latest < current.time : !upcoming.valid || latest < upcoming.time;
  const bool far_ahead = upcoming.valid && (latest - upcoming.time > UnitsIn(SEEK_AHEAD_SECONDS, TimeBase()) ||
                                            KeyFrameAhead(latest));
  if ((behind || far_ahead || failed) && !SeekTo(latest)) return nullptr;
  while (upcoming.valid && upcoming.time <= latest) {
    if (unseen_decoded > 0 && !FillInUpcoming()) break;
    if (!counted && current.valid && upcoming.time > current.time) interval = upcoming.time - current.time;
    std::swap(current, upcoming);
    DecodeUpcoming();
  }
  if (out_of_memory) return nullptr;
  if (!current.valid || (!upcoming.valid && latest >= EndOfCurrent())) return nullptr;
  return current.frame.get();
}

}  // namespace zf
