#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_AUDIO_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_AUDIO_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agents/zfvorbis/ffmpeg/decode_ahead.h"
#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/sample_queue.h"

namespace zf {

// One audio stream of a file as 16-bit stereo at the output rate, resampled
// and mixed as needed. Sample frame s lies s / rate seconds after the
// file's first picture. Every decoded frame is placed by its time stamp:
// where a frame starts more than 1 ms after the one before ends, the gap is
// filled with silence; where it starts more than 1 ms before, the overlap
// is cut from it; so the sound keeps to the pictures over any length. A
// frame off the line whose successor is back on it has a wrong time stamp
// (demuxers can give a frame the next one's) and follows on. At
// the start of the stream, frames are placed exactly: sound before the
// first picture is cut, and a late start is preceded by silence. Seeks are
// exact: to a key point well before the target, further back while the
// first frame found there starts after it, then decoding forward; the
// position is fixed by the first frame there whose successor follows on
// from it, on the line of frames of the first frame's length from the
// beginning where its time stamp is within 1 ms of it, so that rounded
// time stamps land where playing through does.
class AudioReader {
 public:
  ~AudioReader();

  // Opens the n-th audio stream of `source` (as OpenDecoder), whose first
  // picture has the time stamp `origin` in units of `origin_base`;
  // AV_NOPTS_VALUE when it has no pictures: the first time stamp of the
  // sound is then the start. Null, with the reason in `why`, when the
  // stream cannot be decoded.
  static std::unique_ptr<AudioReader> Open(std::unique_ptr<StreamDecoder> decoder, int rate, int64_t origin,
                                           AVRational origin_base, std::string* why);

  // The decoder Open takes: for the n-th audio stream of `source`, on its
  // own input. Null, with the reason in `why`, when it cannot be opened.
  static std::unique_ptr<StreamDecoder> OpenDecoder(const MediaSource& source, int n, std::string* why);

  // Writes sample frames `first` to `first + frames` (not included) into
  // `samples`, left and right interleaved; silence where the stream has
  // none (past its end, or where it cannot be decoded).
  void Read(int64_t first, int32_t frames, int16_t* samples);

  // Whether the stream has sound (or a gap within it) at sample frame
  // `sample` or after it; false past its end.
  bool SoundAt(int64_t sample);

 private:
  // How the next decoded frame is placed.
  enum class Placement {
    kAnchor,  // after a seek: it fixes the position of what follows
    kExact,   // at the beginning: by its time stamp, to the sample
    kFollow,  // after the frame before it, unless more than 1 ms off
  };

  AudioReader(int rate, int64_t origin, AVRational origin_base);

  // Brings the queue up to `end`, forgetting everything before `keep_from`.
  void Fill(int64_t keep_from, int64_t end);

  // The next decoded frame, into `into`: the one PeekFrame showed, if any.
  // False at the end of the stream.
  bool DecodeFrame(AVFrame* into);

  // The frame DecodeFrame gives next, decoded ahead; null at the end.
  const AVFrame* PeekFrame();

  // The input position of the frame after the one being placed, by its
  // time stamp; none when it has no stamp or another rate, or at the end.
  std::optional<int64_t> NextPosition();

  // Whether two input positions are at most 1 ms apart: a time stamp that
  // near the line of the frames before it follows on.
  bool Near(int64_t a, int64_t b) const;

  // Where a frame of `samples` sample frames whose time stamp says
  // `position` lies when the frames since the first have followed on: time
  // stamps are rounded to their container's unit, the frames' lengths are
  // exact. `position` itself for frames of another length or rate than the
  // first, or when the line is more than 1 ms away.
  int64_t OnTheLine(int64_t position, int samples) const;

  // Decodes the next frame and decides where it goes: it then waits to be
  // converted, or is dropped when it falls wholly before what is placed.
  // False at the end of the stream.
  bool TakeFrame();

  // Converts the waiting frame into the queue.
  void ConvertWaiting();

  // Sets the resampler up for the frame's format. False when it cannot be.
  bool FitResampler(const AVFrame* input);

  // Passes what the resampler still holds into the queue and starts it
  // afresh.
  void DrainResampler();

  // The output sample frame at input position `position`.
  int64_t OutputPosition(int64_t position) const;

  void StartAtBeginning();
  void SeekTo(int64_t first);

  // Seeks when `first` is before the queue or far ahead of it.
  void MoveTo(int64_t first);

  std::unique_ptr<DecodeAhead> decoder;
  const int rate;
  int64_t origin;  // fixed by the first frame when the open call did not
  AVRational origin_base;

  FrameHandle frame;
  bool frame_waiting = false;
  FrameHandle lookahead;  // the frame after `frame`, when `peeked`
  bool peeked = false;
  int skip = 0;  // leading samples of the waiting frame that are cut

  ResamplerHandle resampler;
  int input_format = -1;  // what the resampler is set up for
  int input_rate = 0;
  AVChannelLayout input_layout = {};
  std::vector<const uint8_t*> input_planes;

  Placement placement = Placement::kExact;
  int64_t input_next = 0;   // input position, at input_rate after the first picture, of the next sample
  int64_t silence_due = 0;  // sample frames of silence before the waiting frame
  // The line of frames from the beginning: the end of the first frame, and
  // the length and rate of that frame.
  int64_t line_end = 0;
  int line_step = 0;
  int line_rate = 0;
  bool ended = false;
  SampleQueue queue;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_AUDIO_H_
