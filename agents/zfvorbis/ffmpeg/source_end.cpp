#include "agents/zfvorbis/ffmpeg/source_end.h"

#include <algorithm>
#include <memory>
#include <string>

#include "agents/zfvorbis/ffmpeg/input.h"
#include "source/agent_api.h"

namespace zf {
namespace {

constexpr AVRational TICK = {1, static_cast<int>(TICKS_PER_SECOND)};

int64_t StampOf(const AVPacket& packet) { return packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts; }

// What the packets read reach, in the stream's time base.
struct Reached {
  int64_t first = AV_NOPTS_VALUE;
  int64_t end = AV_NOPTS_VALUE;
  int64_t packets = 0;
};

// Reads the selected stream to the end of the file; a packet without a
// duration lasts `interval`. Packets the demuxer marks as cut short count
// for nothing.
Reached ReadToEnd(MediaInput* input, int64_t interval) {
  Reached reached;
  PacketHandle packet(av_packet_alloc());
  if (!packet) return reached;
  while (input->ReadPacket(packet.get())) {
    const int64_t stamp = StampOf(*packet);
    if (!(packet->flags & AV_PKT_FLAG_CORRUPT)) {
      ++reached.packets;
      if (stamp != AV_NOPTS_VALUE) {
        const int64_t end = stamp + (packet->duration > 0 ? packet->duration : interval);
        if (reached.first == AV_NOPTS_VALUE) reached.first = stamp;
        reached.end = reached.end == AV_NOPTS_VALUE ? end : std::max(reached.end, end);
      }
    }
    av_packet_unref(packet.get());
  }
  return reached;
}

std::unique_ptr<MediaInput> OpenStream(const MediaSource& source, AVMediaType type, int n, int* index) {
  std::string why;
  std::unique_ptr<MediaInput> input = MediaInput::Open(source, &why);
  if (!input) return nullptr;
  *index = input->FindStream(type, n);
  if (*index < 0) return nullptr;
  input->Select(*index);
  return input;
}

}  // namespace

std::optional<StreamReach> FindStreamReach(const MediaSource& source, AVMediaType type, int n) {
  int index = -1;
  std::unique_ptr<MediaInput> input = OpenStream(source, type, n, &index);
  if (!input) return std::nullopt;
  const AVStream& stream = *input->Context()->streams[index];
  const AVRational base = stream.time_base;
  const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  const bool has_rate = type == AVMEDIA_TYPE_VIDEO && rate.num > 0 && rate.den > 0;
  const int64_t interval = has_rate ? std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), base)) : 0;

  if (input->CarriesNoTimeStamps()) {
    if (!has_rate) return std::nullopt;
    const Reached all = ReadToEnd(input.get(), interval);
    if (all.packets == 0) return std::nullopt;
    return StreamReach{0, av_rescale_q(all.packets, av_inv_q(rate), TICK)};
  }

  // The first time stamp, from the beginning.
  const Reached head = [&] {
    Reached found;
    PacketHandle packet(av_packet_alloc());
    while (packet && found.first == AV_NOPTS_VALUE && input->ReadPacket(packet.get())) {
      if (StampOf(*packet) != AV_NOPTS_VALUE) found.first = StampOf(*packet);
      av_packet_unref(packet.get());
    }
    return found;
  }();
  if (head.first == AV_NOPTS_VALUE) return std::nullopt;

  // Past where the container says the file ends (twice as far from the
  // start: its guess may be short), then back from there in growing steps
  // while nothing can be read.
  const AVFormatContext& context = *input->Context();
  const int64_t said = context.duration > 0 ? av_rescale_q(context.duration, AV_TIME_BASE_Q, base) : 0;
  const int64_t second = av_rescale_q(1, {1, 1}, base);
  const int64_t aim = head.first + 2 * std::max(said, second);
  // A seek that cannot be made, or would start at the beginning, reads the
  // stream from there.
  bool from_beginning = false;
  const auto read_from = [&](int64_t target) {
    if (target > head.first && input->SeekBefore(target)) return ReadToEnd(input.get(), interval);
    from_beginning = true;
    input = OpenStream(source, type, n, &index);
    return input ? ReadToEnd(input.get(), interval) : Reached{};
  };
  Reached tail;
  for (int64_t back = 0; tail.end == AV_NOPTS_VALUE && !from_beginning; back = back > 0 ? 2 * back : second) {
    tail = read_from(aim - back);
  }
  // Once more from a little before that end: the first packets after a
  // seek into the middle of a frame can take the time stamp of the one
  // after them.
  if (tail.end != AV_NOPTS_VALUE && !from_beginning) {
    const Reached again = read_from(tail.end - 2 * second);
    if (again.end != AV_NOPTS_VALUE) tail = again;
  }
  if (tail.end == AV_NOPTS_VALUE) return std::nullopt;
  return StreamReach{av_rescale_q(head.first, base, TICK), av_rescale_q(tail.end, base, TICK)};
}

}  // namespace zf
