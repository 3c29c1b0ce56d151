#include "agents/zfvorbis/ffmpeg/joined_file.h"

#include <algorithm>

#include "agents/zfvorbis/ffmpeg/clock_joiner.h"
#include "agents/zfvorbis/ffmpeg/file_cursor.h"
#include "agents/zfvorbis/ffmpeg/input.h"

namespace zf {
namespace {

// Packets read at a probe before it gives up.
constexpr int PACKETS_PER_PROBE = 512;

// In a file without pictures, the spacing of the points where decoding
// can begin, in microseconds.
constexpr int64_t SOUND_KEY_SPACING = 500000;

// The stream whose clock the probes follow, and whose key points a seek
// starts from: the first video stream, else the first audio stream.
int LeadingStream(const MediaInput& input) {
  const int video = input.FindStream(AVMEDIA_TYPE_VIDEO, 0);
  return video >= 0 ? video : input.FindStream(AVMEDIA_TYPE_AUDIO, 0);
}

// The decoding time, in microseconds of the file's own clock, of the first
// packet of stream `index` that carries one from byte `at` on.
int64_t TimeAt(MediaInput& input, int index, int64_t at, AVPacket* packet) {
  if (!input.SeekToByte(at)) return AV_NOPTS_VALUE;
  for (int i = 0; i < PACKETS_PER_PROBE && input.ReadAnyPacket(packet); ++i) {
    const AVStream* stream = input.Context()->streams[packet->stream_index];
    const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    const bool found = packet->stream_index == index && stamp != AV_NOPTS_VALUE;
    av_packet_unref(packet);
    if (found) return av_rescale_q(stamp, stream->time_base, AV_TIME_BASE_Q);
  }
  return AV_NOPTS_VALUE;
}

// Whether the leading stream's clock jumps among evenly spread points of
// the file: goes back, or leaps ahead by more than a jump beyond three
// times the usual step between the points.
bool ClockJumps(MediaInput& input, int64_t size) {
  const int index = LeadingStream(input);
  PacketHandle packet(av_packet_alloc());
  if (index < 0 || !packet) return false;
  std::vector<int64_t> steps;
  int64_t previous = AV_NOPTS_VALUE;
  for (int i = 0; i < JoinedFile::PROBES; ++i) {
    const int64_t time = TimeAt(input, index, size * i / JoinedFile::PROBES, packet.get());
    if (time == AV_NOPTS_VALUE) continue;
    if (previous != AV_NOPTS_VALUE) {
      if (time + ClockJoiner::SLIP_MICROSECONDS < previous) return true;
      steps.push_back(time - previous);
    }
    previous = time;
  }
  if (steps.empty()) return false;
  std::vector<int64_t> sorted = steps;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const int64_t usual = sorted[sorted.size() / 2];
  return std::any_of(steps.begin(), steps.end(), [usual](int64_t step) {
    return step > 3 * usual + ClockJoiner::JUMP_SECONDS * AV_TIME_BASE;
  });
}

}  // namespace

std::shared_ptr<const JoinedFile> JoinedFile::Find(const MediaSource& plain) {
  std::string why;
  // The header names the format: only a format whose clock may jump is read further.
  std::unique_ptr<MediaInput> input = MediaInput::OpenHeader(plain, &why);
  if (!input || !(input->Context()->iformat->flags & AVFMT_TS_DISCONT) || !input->ReadLayout(&why)) return nullptr;
  const int64_t size = avio_size(input->Context()->pb);
  if (size <= 0 || !ClockJumps(*input, size)) return nullptr;
  std::shared_ptr<JoinedFile> joined(new JoinedFile);
  joined->file = plain.file;
  joined->size = size;
  if (!joined->LayOut(plain)) return nullptr;
  return joined;
}

bool JoinedFile::LayOut(const MediaSource& plain) {
  std::string why;
  std::unique_ptr<MediaInput> input = MediaInput::Open(plain, &why);
  PacketHandle packet(av_packet_alloc());
  if (!input || !packet) return false;
  const int leading = LeadingStream(*input);
  const bool pictures = leading >= 0 && input->Context()->streams[leading]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
  ClockJoiner joiner;
  int64_t position = 0;  // as MediaInput places packets that do not know theirs
  while (input->ReadAnyPacket(packet.get())) {
    const AVStream* stream = input->Context()->streams[packet->stream_index];
    if (packet->pos >= 0) position = packet->pos;
    joiner.Place(packet.get(), stream);
    // Where a stream's offset changes, a shift of it begins.
    const int64_t offset = joiner.Offset(packet->stream_index);
    std::vector<Shift>& list = shifts[stream->id];
    if (offset != (list.empty() ? 0 : list.back().offset)) list.push_back({position, offset});
    if (packet->stream_index == leading && packet->pos >= 0 && packet->dts != AV_NOPTS_VALUE) {
      const int64_t time = av_rescale_q(packet->dts, stream->time_base, AV_TIME_BASE_Q);
      const bool key = pictures ? (packet->flags & AV_PKT_FLAG_KEY) != 0
                                : keys.empty() || time >= keys.back().time + SOUND_KEY_SPACING;
      if (key && (keys.empty() || time > keys.back().time)) keys.push_back({packet->pos, time});
    }
    av_packet_unref(packet.get());
  }
  return true;
}

std::unique_ptr<ByteCursor> JoinedFile::OpenCursor() const { return OpenFileCursor(file); }

int64_t JoinedFile::Place(int stream_id, int64_t position, int64_t stamp, AVRational time_base) const {
  const auto found = shifts.find(stream_id);
  if (found == shifts.end()) return stamp;
  const std::vector<Shift>& list = found->second;
  const auto after = std::upper_bound(list.begin(), list.end(), position,
                                      [](int64_t at, const Shift& shift) { return at < shift.from; });
  if (after == list.begin()) return stamp;
  return stamp + av_rescale_q((after - 1)->offset, AV_TIME_BASE_Q, time_base);
}

int64_t JoinedFile::PositionBefore(int64_t stamp, AVRational time_base) const {
  const int64_t time = av_rescale_q(stamp, time_base, AV_TIME_BASE_Q);
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](int64_t at, const Key& key) { return at < key.time; });
  return after == keys.begin() ? 0 : (after - 1)->byte;
}

std::optional<MediaSource> SourceOf(const std::string& path, std::string* why) {
  std::shared_ptr<const InputFile> file = OpenSharedFile(path, why);
  if (!file) return std::nullopt;
  MediaSource plain(path, std::move(file));
  std::shared_ptr<const JoinedFile> joined = JoinedFile::Find(plain);
  if (joined) return MediaSource(path, std::move(joined));
  return plain;
}

}  // namespace zf
