#ifndef ZF_TESTS_UNIT_AGENTS_FFMPEG_FIXTURE_H_
#define ZF_TESTS_UNIT_AGENTS_FFMPEG_FIXTURE_H_

// Tests of the agent on real media files. Each test makes its few small
// files with the ffmpeg command in a folder of its own, and checks what the
// agent delivers against what ffmpeg itself decodes from the same file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "agents/agent_fixture.h"

namespace zf::test {

// ffmpeg inputs for the test files: a moving pattern (followed by its size
// and rate), and a rising tone on each channel, so that every picture and
// sample frame differs from its neighbours.
inline const std::string PATTERN = "-f lavfi -i testsrc2=size=";
inline const std::string TONES =
    " -f lavfi -i aevalsrc='sin(2*PI*(300+200*t)*t)|sin(2*PI*(500+50*t)*t)':s=48000";

// Ticks of 100 ns per picture for the five frame-rate indices.
inline constexpr int64_t PICTURE_TICKS[5] = {417083, 416666, 400000, 333666, 333333};

// Pictures as ffmpeg decodes them to 8-bit 4:2:0: `width` x `height` with
// chroma planes of the halves rounded up, back to back.
struct DecodedPictures {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  size_t PictureBytes() const;
  int64_t Count() const { return static_cast<int64_t>(bytes.size() / PictureBytes()); }

  // Picture k without a last odd column or row: what the agent serves.
  std::vector<uint8_t> Even(int64_t k) const;
};

// A stream's first time stamp as ffprobe reports it.
struct StreamStart {
  int64_t pts = 0;
  int64_t time_base_num = 1;
  int64_t time_base_den = 1;

  double Seconds() const { return static_cast<double>(pts) * time_base_num / time_base_den; }
};

class MediaFolder {
 public:
  MediaFolder();
  ~MediaFolder();
  MediaFolder(const MediaFolder&) = delete;
  MediaFolder& operator=(const MediaFolder&) = delete;

  std::string Path(const std::string& name) const { return folder + "/" + name; }

  // Runs `ffmpeg -y ARGS FOLDER/NAME` and gives the new file's path. The
  // encoders run on one thread unless ARGS name a count: their output
  // depends on it, and a file must be the same on every machine.
  std::string Make(const std::string& name, const std::string& args);

  // What ffmpeg decodes from `file` with `input_options` before its -i and
  // `output_options` after it: every picture as 8-bit 4:2:0, or the sound
  // as 16-bit stereo interleaved at `rate`.
  DecodedPictures Pictures(const std::string& file, const std::string& input_options = "",
                           const std::string& output_options = "");
  std::vector<int16_t> Sound(const std::string& file, int rate = 48000, const std::string& input_options = "",
                             const std::string& output_options = "");

  // The first time stamp of `stream` ("v:0", "a:1", ...).
  StreamStart Start(const std::string& file, const std::string& stream);

  // The sample frames at 48000 per second by which the first audio stream
  // starts before the first picture: where the agent's sample frame 0 lies
  // in ffmpeg's decoding of the sound.
  int64_t SoundLead(const std::string& file);

  // The time stamp of every decoded frame of `stream` ("v:0", "a:0", ...),
  // in its time base, in presentation order.
  std::vector<int64_t> FrameStamps(const std::string& file, const std::string& stream = "v:0");

  // Runs `command` with its output in a log; a failure shows the log.
  void Run(const std::string& command);

  // The bytes of the folder's file `name`.
  std::string Read(const std::string& name) const;

 private:

  std::string folder;
};

// For each output picture at `period` time stamp units apart, the index of
// the source picture on screen then (the latest whose stamp is not later),
// until the last source picture has been on screen for one period.
std::vector<size_t> PicturesOnScreen(const std::vector<int64_t>& stamps, int64_t period);

// Whether a delivered picture has the bytes of the reference; names the
// first byte that differs.
::testing::AssertionResult SamePicture(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want);

// The sample frame at `rate` on which output picture j at frame-rate index
// `fps` begins, rounded down.
int64_t PictureSample(int64_t j, int fps, int rate);

// The instant, in seconds, at which output picture j at frame-rate index
// `fps` begins: a start there shows picture j of a film at that rate. j
// whole periods of PICTURE_TICKS fall short of it where the rate is no
// whole number of ticks (by 2/3 of a tick a picture at 29.97), and from a
// few dozen pictures on such a start lies before picture j.
double PictureSeconds(int64_t j, int fps);

// Sample frames of the first delivery at `ticks` after the start, and the
// end of the run of delivery j, as the agent's clock splits them.
inline int64_t NearestSample(int64_t ticks, int rate) { return (ticks * rate + 5000000) / 10000000; }
inline int64_t FloorSample(int64_t ticks, int rate) { return ticks * rate / 10000000; }

// The agent driven over media files, with the stream selectors the open
// call passes. With ZF_TEST_PROCESSORS=N in the environment, the decoders
// see N processors, which sets how many threads they decode on.
class MediaAgentTest : public AgentTest {
 protected:
  OpenedFormat OpenMedia(const std::string& path, int fps, int audio = 0, int subtitle = 0, int rate = 48000);

  // Every delivery from the current position to the end of the stream:
  // the pictures (`width` x `height`) and all their audio, joined.
  struct Played {
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<int16_t> sound;
  };
  static Played PlayToEnd(const OpenedFormat& format);

  // How many deliveries a stream of `pictures` pictures at frame-rate index
  // `fps` and sound of `sound_frames` sample frames at 48000 per second
  // makes: sound that outlasts the pictures comes with the last picture.
  static int64_t DeliveriesFor(int64_t pictures, int64_t sound_frames, int fps);

  // The first differing sample value of `got` against `want` from
  // sample frame `offset` on, allowing `slack`; where `want` has ended,
  // `got` must be silent.
  static ::testing::AssertionResult SoundMatches(const std::vector<int16_t>& got, const std::vector<int16_t>& want,
                                                 int64_t offset, int slack);

  MediaFolder media;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AGENTS_FFMPEG_FIXTURE_H_
