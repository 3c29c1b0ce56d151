#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_DECODE_AHEAD_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_DECODE_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "agents/zfvorbis/ffmpeg/decoder.h"
#include "agents/zfvorbis/ffmpeg/handles.h"

namespace zf {

// A StreamDecoder that runs ahead of its caller on a thread of its own,
// keeping up to `depth` decoded frames ready, so that decoding goes on
// while the caller copies and delivers. From the start and after a seek it
// keeps one ready, and one more for each frame taken in a row, so that a
// caller who takes one frame here and there has few decoded for nothing. The caller sees the same frames in
// the same order as from the decoder itself. The thread starts decoding at
// the first Next; until then the file's layout may be read through Input.
class DecodeAhead {
 public:
  DecodeAhead(std::unique_ptr<StreamDecoder> decoder, size_t depth);
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Only until the first Next: the thread reads the file after it.
  const MediaInput& Input() const { return decoder->Input(); }
  AVRational TimeBase() const { return time_base; }

  // Moves the next decoded frame into `frame`. False at the end of the
  // stream, or when memory ran out (OutOfMemory).
  bool Next(AVFrame* frame);

  // As StreamDecoder::OutOfMemory, for the last Next.
  bool OutOfMemory();

  // As MediaInput::KeyFrameBefore, read between two frames; what is
  // decoded ahead stays.
  std::optional<int64_t> KeyFrameBefore(int64_t timestamp);

  // As StreamDecoder::SeekBefore and Rewind; the frames decoded ahead are
  // dropped.
  bool SeekBefore(int64_t timestamp);
  bool Rewind();

  // As StreamDecoder::Landed, after SeekBefore.
  int64_t Landed() const { return landed; }

 private:
  void Run();

  // Waits until the thread is between two frames and keeps it there, with
  // nothing decoded ahead; Resume lets it go on.
  void Hold();
  void Resume();

  std::unique_ptr<StreamDecoder> decoder;
  const AVRational time_base;
  std::vector<FrameHandle> frames;  // a ring of decoded frames
  std::mutex lock;
  std::condition_variable changed;
  size_t first = 0;  // the oldest decoded frame in the ring
  size_t ready = 0;  // decoded frames in the ring
  size_t wanted = 1;  // frames the thread keeps ready, at most the ring's
  bool held = true;
  bool decoding = false;  // the thread is inside the decoder
  bool ended = false;
  bool out_of_memory = false;  // why it ended
  bool stopping = false;
  int64_t landed = AV_NOPTS_VALUE;  // set while the thread is held
  std::thread worker;  // last: it starts when everything else is set up
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_DECODE_AHEAD_H_
