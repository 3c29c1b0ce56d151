#include "agents/zfvorbis/ffmpeg/clock_joiner.h"

namespace zf {

int64_t ClockJoiner::Offset(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= tracks.size() || tracks[index].jumps_passed == 0) return 0;
  return jumps[tracks[index].jumps_passed - 1];
}

void ClockJoiner::Place(AVPacket* packet, const AVStream* stream) {
  const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
  if (stamp == AV_NOPTS_VALUE) return;
  const auto index = static_cast<size_t>(packet->stream_index);
  if (tracks.size() <= index) tracks.resize(index + 1);
  Track& track = tracks[index];
  const AVRational time_base = stream->time_base;
  const int64_t own = av_rescale_q(stamp, time_base, AV_TIME_BASE_Q);
  const auto offset = [&] { return Offset(packet->stream_index); };
  const auto move = [&] {
    if (offset() == 0) return;
    const int64_t moved = av_rescale_q(offset(), AV_TIME_BASE_Q, time_base);
    if (packet->pts != AV_NOPTS_VALUE) packet->pts += moved;
    if (packet->dts != AV_NOPTS_VALUE) packet->dts += moved;
  };
  // A decoding time without a presentation time is not the packet's own:
  // after a seek the parser gives the first whole picture that of a later
  // one. It is moved with the rest, but it shows no jump and does not say
  // where the stream has got to.
  if (packet->pts == AV_NOPTS_VALUE) {
    move();
    return;
  }
  // Only pictures and sound run without gaps; a sparse stream (subtitles)
  // follows the jumps they find.
  const AVMediaType type = stream->codecpar->codec_type;
  const bool watched = type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO;
  if (!watched) track.jumps_passed = jumps.size();
  int64_t time = own + offset();
  if (watched && track.last != AV_NOPTS_VALUE) {
    // A leap is measured from the file's latest time, so that a stream that
    // pauses and goes on where the others are is no jump.
    const int64_t delta = time - latest;
    const bool leap = delta < -JUMP_SECONDS * AV_TIME_BASE || delta > JUMP_SECONDS * AV_TIME_BASE;
    const bool slip = time + SLIP_MICROSECONDS < track.next;
    if (leap || slip) {
      if (track.jumps_passed == jumps.size()) jumps.push_back(offset() + track.next - time);
      ++track.jumps_passed;
      time = own + offset();
    }
  }
  move();
  track.last = time;
  if (watched) latest = time;
  track.next = time + (packet->duration > 0 ? av_rescale_q(packet->duration, time_base, AV_TIME_BASE_Q) : 0);
}

}  // namespace zf
