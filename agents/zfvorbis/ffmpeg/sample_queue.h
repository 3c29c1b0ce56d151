#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_SAMPLE_QUEUE_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_SAMPLE_QUEUE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zf {

// The converted audio of one decoding: stereo 16-bit sample frames, left
// and right interleaved, numbered by output position, holding the frames
// Start() to End() (not included). Its buffer only grows.
class SampleQueue {
 public:
  int64_t Start() const { return start; }
  int64_t End() const { return start + static_cast<int64_t>(held); }

  // Empties the queue; it then begins at `position`.
  void Restart(int64_t position);

  // Room for `frames` more sample frames at the end: where to write them
  // before Commit.
  int16_t* Reserve(int32_t frames);
  void Commit(int32_t frames);

  // Writes sample frames `first` to `first + frames` (not included) into
  // `out`, with silence where the queue holds none of them.
  void CopyOut(int64_t first, int32_t frames, int16_t* out) const;

 private:
  std::vector<int16_t> buffer;
  size_t held = 0;  // sample frames
  int64_t start = 0;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_SAMPLE_QUEUE_H_
