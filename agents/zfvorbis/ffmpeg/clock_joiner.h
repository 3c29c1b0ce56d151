#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_CLOCK_JOINER_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_CLOCK_JOINER_H_

#include <cstdint>
#include <vector>

#include "agents/zfvorbis/ffmpeg/handles.h"

namespace zf {

// One clock for a program or transport stream whose own clock jumps (two
// recordings joined, several VOBs in one file, a broadcast discontinuity).
// A stream's clock jumps where a packet's decoding time leaps more than
// JUMP_SECONDS either way from the file's latest time, or falls more than
// SLIP_MICROSECONDS behind where the stream had got to. The first
// stream to reach a jump moves everything after it so that it carries on
// where that stream was due; every other stream, reaching the same jump,
// is moved by the same amount, so the streams keep their timing against
// each other. Only pictures and sound are watched for jumps; a sparse
// stream such as subtitles, whose packets may lie far apart, follows the
// jumps they find. It sees the packets of every stream, in file order.
class ClockJoiner {
 public:
  static constexpr int64_t JUMP_SECONDS = 10;
  static constexpr int64_t SLIP_MICROSECONDS = 100000;

  // Puts `packet` of `stream` on the joined clock.
  void Place(AVPacket* packet, const AVStream* stream);

  // What is added to the times of stream `index`, in microseconds, from
  // the last packet placed on.
  int64_t Offset(int index) const;

  // Whether the clock has jumped in what was read so far.
  bool Jumped() const { return !jumps.empty(); }

 private:
  struct Track {
    size_t jumps_passed = 0;
    int64_t last = AV_NOPTS_VALUE;  // its last decoding time on the joined clock, microseconds
    int64_t next = AV_NOPTS_VALUE;  // where its next packet is due
  };

  std::vector<int64_t> jumps;  // microseconds added from each jump on, in order
  int64_t latest = AV_NOPTS_VALUE;  // the last time of pictures or sound, on the joined clock
  std::vector<Track> tracks;   // by stream index
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_CLOCK_JOINER_H_
