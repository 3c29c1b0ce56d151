#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_SOUND_DECODING_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_SOUND_DECODING_H_

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/sample_queue.h"

namespace zf {

// Where a stream's sound lies. Its time stamps (in `time_base`) count from
// `origin` (in units of `origin_base`), the instant of output sample 0.
// Input positions count sample frames at the stream's `rate` from there.
// The first frame of the stream ends at input position `end` and is `step`
// sample frames long: the frames after it lie on the line of points `end`
// plus whole steps, where rounded time stamps are put back.
struct SoundLine {
  int64_t origin = 0;
  AVRational origin_base = {1, 1};
  AVRational time_base = {1, 1};
  int rate = 0;
  int64_t end = 0;
  int step = 0;
  // The packets are stamped for a sample within them rather than their
  // first (DVD LPCM): a stamp anywhere within a frame that follows on is
  // no jump.
  bool stamped_within = false;
  // A spacing every frame boundary lies on, from `end`, for frames of more
  // than one length (FrameGrid); 0 where none is known.
  int grid = 0;
};

// For a codec whose frames come in several lengths, one spacing that every
// frame boundary of a stream lies on: a Vorbis frame runs from the middle
// of one block to the middle of the next, so its boundaries lie on a
// quarter of the short block. 0 for other codecs.
int FrameGrid(const AVCodecParameters* parameters);

// One decoding of a stream's sound: a decoder and a resampler made afresh,
// fed the stream's packets from one point on, giving 16-bit stereo at the
// output rate numbered by output sample. What it gives depends on nothing
// but those packets and where it starts, so the same start gives the same
// bytes every time.
//
// Each decoded frame is placed by its time stamp: one within a tolerance
// (half the frame, and at least 1 ms) of the end of the frame before it
// follows on, sample for sample, so a stamp's jitter never moves the
// sound; a larger jump leaves a gap of silence or cuts the overlap from
// the frame. A frame off the line whose successor is back on it has a
// wrong time stamp (demuxers can give a frame the next one's) and follows
// on. The resampler runs on through gaps on silence, so its phase is the
// same at every output sample.
class SoundDecoding {
 public:
  // Where the first frame of a decoding lies.
  struct Entry {
    enum Kind {
      kBeginning,  // the packets are the stream's first: where its time stamp says
      kWithin,     // the first frame with a time stamp (and a successor that
                   // follows on from it) anchors the rest, put on the line
      kAt,         // at input position `at`, whatever its time stamp says
    };
    Kind kind = kBeginning;
    int64_t at = 0;
  };

  // Where a walk placed the frame decoded from the packet at byte `pos` of
  // the file.
  struct Placed {
    int64_t pos = -1;
    int64_t position = 0;
  };

  ~SoundDecoding();

  // Decodes the stream of `parameters` on `line`, converted to `rate`.
  // The resampler begins at input position `start`, whose output position
  // start * rate / line.rate must be whole; what lies before it is cut.
  // Output is needed up to `until`: silence within a gap is made no
  // further. Null, with the reason in `why`, when the decoder cannot be
  // opened.
  static std::unique_ptr<SoundDecoding> Open(const AVCodecParameters* parameters, const SoundLine& line, int rate,
                                             int64_t start, Entry entry, int64_t until, std::string* why);

  // A decoding from the stream's beginning that places its frames as Open
  // does but makes no sound: it tells where each frame lies.
  static std::unique_ptr<SoundDecoding> OpenWalk(const AVCodecParameters* parameters, const SoundLine& line,
                                                 std::string* why);

  // Decodes `packet`, or with null the end of the stream, and converts what
  // comes of it.
  void Feed(const AVPacket* packet);

  const SampleQueue& Output() const { return queue; }

  // Whether memory ran out: what it gives is then not the stream's sound.
  bool OutOfMemory() const { return out_of_memory; }

  // For a walk: the frames placed since the last call, in order.
  std::vector<Placed> TakePlaced();

 private:
  enum class Placement {
    kExact,   // the stream's first frame: by its time stamp
    kAnchor,  // the first frame of a decoding begun within the stream
    kAt,      // the first frame of a decoding begun at a known position
    kFollow,  // after the frame before it, unless off by more than the tolerance
  };

  static std::unique_ptr<SoundDecoding> Make(const AVCodecParameters* parameters, const SoundLine& line, int rate,
                                             std::string* why);

  SoundDecoding(const SoundLine& line, int rate) : line(line), rate(rate), input_rate(line.rate) {}

  // Feed, but for the libraries' own word on memory.
  void FeedDecoder(const AVPacket* packet);

  // Takes a decoded frame: the frame before it, held until now, is placed
  // with this one as its successor.
  void Take(AVFrame* decoded);

  // Places `input` (its successor `next`, null at the end) and feeds it on.
  void Place(const AVFrame* input, const AVFrame* next);

  // The input position a frame's time stamp gives; none without a stamp or
  // at another rate.
  bool PositionOf(const AVFrame* input, int64_t* position) const;

  // Whether a frame of `samples` sample frames stamped for input position
  // `stamped` follows on at `expected`, within the tolerance.
  bool Follows(int64_t stamped, int64_t expected, int samples) const;

  // What a time stamp may be off at the least: 1 ms, and a sample frame.
  int Tolerance() const { return std::max(1, input_rate / 1000); }

  // Sets the resampler up for the frame's format. False when it cannot be.
  bool FitResampler(const AVFrame* input);

  // Feeds `count` sample frames of `input` from `skip` on, or silence
  // where `input` is null.
  void Convert(const AVFrame* input, int skip, int count);
  void FeedSilence(int64_t count);

  // Passes what the resampler still holds into the queue.
  void Drain();

  const SoundLine line;
  const int rate;
  CodecHandle codec;
  FrameHandle decoded;
  FrameHandle held;  // the frame waiting for its successor
  bool holding = false;
  bool ended = false;
  bool walking = false;  // places frames only
  bool out_of_memory = false;
  std::vector<Placed> placed;

  ResamplerHandle resampler;
  int input_format = -1;  // what the resampler is set up for
  int input_rate;
  AVChannelLayout input_layout = {};
  std::vector<const uint8_t*> input_planes;
  std::vector<uint8_t> silence;  // silent input for gaps, in the resampler's format

  Placement placement = Placement::kExact;
  int64_t next_position = 0;  // where a frame that follows on begins
  int64_t fed = 0;            // the input position the resampler has been fed to
  int64_t needed = 0;         // the input position beyond which silence is not made
  int64_t meeting_step = 1;   // input sample frames from one point where the two rates meet to the next
  SampleQueue queue;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_SOUND_DECODING_H_
