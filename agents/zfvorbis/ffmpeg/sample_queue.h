#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_SAMPLE_QUEUE_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_SAMPLE_QUEUE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zf {

// Converted audio waiting to be delivered: stereo 16-bit sample frames,
// left and right interleaved, numbered by output position, holding the
// frames Start() to End() (not included). Its buffer only grows, so once it
// has held a delivery and a decoded frame, nothing more is allocated.
class SampleQueue {
 public:
  int64_t Start() const { return start; }
  int64_t End() const { return start + static_cast<int64_t>(tail - head); }

  // Empties the queue; it then begins at `position`.
  void Restart(int64_t position);

  // Room for `frames` more sample frames at the end: where to write them
  // before Commit.
  int16_t* Reserve(int32_t frames);
  void Commit(int32_t frames);

  // Appends `frames` sample frames of silence. While the queue is empty,
  // those before `keep_from` are passed over without being written.
  void AppendSilence(int64_t frames, int64_t keep_from);

  // Forgets the sample frames before `position`.
  void DropBefore(int64_t position);

  // Writes sample frames `first` to `first + frames` (not included) into
  // `out`, with silence where the queue holds none of them.
  void CopyOut(int64_t first, int32_t frames, int16_t* out) const;

 private:
  std::vector<int16_t> buffer;
  size_t head = 0;  // sample frames into buffer
  size_t tail = 0;
  int64_t start = 0;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_SAMPLE_QUEUE_H_
