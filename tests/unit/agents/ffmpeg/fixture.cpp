/*
 * Checks the agent against ffmpeg: shell commands make a small media file and decode it to raw
 * pictures and sound, and the comparisons set those bytes beside what the agent delivers. The
 * commands share one folder, where the log and the raw output files have fixed names, so each
 * result is read into memory before the next command overwrites it. A failed command is recorded
 * as a test failure and the helper still returns, with whatever it could read. On the agent's side
 * a test opens a file, seeks, and then takes deliveries until one has result 0.
 */
#include "agents/ffmpeg/fixture.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "agents/ffmpeg/native_shell.h"
#include "agents/ffmpeg/processors_seen.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

// Single quotes keep spaces and `$` literal in the shell; the path itself must hold no single
// quote.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The value after "key=" in ffprobe's key=value lines.
int64_t ProbeValue(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + "=");
  if (at == std::string::npos) {
    ADD_FAILURE() << "ffprobe gave no " << key << " in:\n" << text;
    return 0;
  }
  // atoll stops at the end of the number, so the lines that follow do no harm; text that is no
  // number reads as 0.
  return std::atoll(text.c_str() + at + key.size() + 1);
}

// The five output rates, as numerator and denominator.
constexpr int64_t RATES[5][2] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};

}  // namespace

size_t DecodedPictures::PictureBytes() const {
  // Halves are rounded up: 721 x 481 has chroma planes of 361 x 241, so 346801 + 2 * 87001 =
  // 520803 bytes.
  const size_t chroma = static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
  return static_cast<size_t>(width) * height + 2 * chroma;
}

std::vector<uint8_t> DecodedPictures::Even(int64_t k) const {
  // k is not checked: it must lie from 0 to Count() - 1.
  const uint8_t* picture = bytes.data() + k * PictureBytes();
  const int chroma_width = (width + 1) / 2;
  const int chroma_height = (height + 1) / 2;
  const uint8_t* planes[3] = {picture, picture + width * height, picture + width * height + chroma_width * chroma_height};
  const int pitches[3] = {width, chroma_width, chroma_width};
  // Clearing the lowest bit rounds down to even: 721 becomes 720, and 360 of the 361 chroma
  // columns are kept.
  const int even_width = width & ~1;
  const int even_height = height & ~1;
  std::vector<uint8_t> even;
  for (int p = 0; p < 3; ++p) {
    const int rows = p == 0 ? even_height : even_height / 2;
    const int columns = p == 0 ? even_width : even_width / 2;
    // Rows are stepped by the full pitch but copied only up to `columns`, which drops the odd last
    // column.
    for (int y = 0; y < rows; ++y) even.insert(even.end(), planes[p] + y * pitches[p], planes[p] + y * pitches[p] + columns);
  }
  return even;
}

std::vector<size_t> PicturesOnScreen(const std::vector<int64_t>& stamps, int64_t period) {
  std::vector<size_t> shown;
  if (stamps.empty()) return shown;
  size_t on = 0;
  // Stamps must ascend, as `on` only moves forward. Stamps 0, 40, 120 with period 40 give instants
  // 0, 40, 80, 120 and the indices 0, 1, 1, 2.
  for (int64_t instant = 0; instant < stamps.back() - stamps.front() + period; instant += period) {
    while (on + 1 < stamps.size() && stamps[on + 1] - stamps.front() <= instant) ++on;
    shown.push_back(on);
  }
  return shown;
}

// Dividing last leaves a single rounding: picture 1 at index 3 and 48000 is 1001 * 48000 / 30000 =
// 1601.6, so 1601. `fps` must be 0 to 4.
int64_t PictureSample(int64_t j, int fps, int rate) { return j * RATES[fps][1] * rate / RATES[fps][0]; }

double PictureSeconds(int64_t j, int fps) {
  return static_cast<double>(j * RATES[fps][1]) / static_cast<double>(RATES[fps][0]);
}

::testing::AssertionResult SamePicture(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  // Equal sizes come first, so that the loop can index both vectors by `i`.
  if (got.size() != want.size()) {
    return ::testing::AssertionFailure() << got.size() << " bytes, want " << want.size();
  }
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) {
      return ::testing::AssertionFailure() << "byte " << i << " is " << int{got[i]} << ", want " << int{want[i]};
    }
  }
  return ::testing::AssertionSuccess();
}

MediaFolder::MediaFolder() : folder(NewSharedFolder()) {
  if (folder.empty()) ADD_FAILURE() << "cannot create a folder for the media files";
}

MediaFolder::~MediaFolder() {
  // With an error code remove_all reports a failure there, where the plain overload would throw
  // out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void MediaFolder::Run(const std::string& command) {
  const std::string log = Path("command.log");
  if (!RunNativeShell(command, log)) {
    ADD_FAILURE() << "failed: " << command << "\n" << Read("command.log");
  }
}

std::string MediaFolder::Read(const std::string& name) const {
  std::stringstream text;
  // A file that cannot be opened yields an empty string, the same as an empty file.
  text << std::ifstream(Path(name), std::ios::binary).rdbuf();
  return text.str();
}

std::string MediaFolder::Make(const std::string& name, const std::string& args) {
  const std::string threads = args.find("-threads ") == std::string::npos ? " -threads 1" : "";
  Run("ffmpeg -nostdin -v error -y " + args + threads + " " + Quoted(Path(name)));
  return Path(name);
}

DecodedPictures MediaFolder::Pictures(const std::string& file, const std::string& input_options,
                                      const std::string& output_options) {
  // Raw video carries no header, so the size must come from ffprobe; its log is read before the
  // ffmpeg run below replaces it.
  Run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of default=noprint_wrappers=1 " +
      Quoted(file));
  DecodedPictures pictures;
  const std::string probe = Read("command.log");
  pictures.width = static_cast<int>(ProbeValue(probe, "width"));
  pictures.height = static_cast<int>(ProbeValue(probe, "height"));
  Run("ffmpeg -nostdin -v error -y " + input_options + " -i " + Quoted(file) + " " + output_options +
      " -f rawvideo -pix_fmt yuv420p " + Quoted(Path("pictures.yuv")));
  const std::string bytes = Read("pictures.yuv");
  pictures.bytes.assign(bytes.begin(), bytes.end());
  return pictures;
}

std::vector<int16_t> MediaFolder::Sound(const std::string& file, int rate, const std::string& input_options,
                                        const std::string& output_options) {
  Run("ffmpeg -nostdin -v error -y " + input_options + " -i " + Quoted(file) + " " + output_options +
      " -f s16le -ac 2 -ar " + std::to_string(rate) + " " + Quoted(Path("sound.raw")));
  const std::string bytes = Read("sound.raw");
  // Counts single values, two per stereo sample frame; a trailing odd byte is dropped.
  std::vector<int16_t> sound(bytes.size() / sizeof(int16_t));
  std::memcpy(sound.data(), bytes.data(), sound.size() * sizeof(int16_t));
  return sound;
}

StreamStart MediaFolder::Start(const std::string& file, const std::string& stream) {
  Run("ffprobe -v error -select_streams " + stream +
      " -show_entries stream=start_pts,time_base -of default=noprint_wrappers=1 " + Quoted(file));
  const std::string probe = Read("command.log");
  StreamStart start;
  start.pts = ProbeValue(probe, "start_pts");
  const size_t at = probe.find("time_base=");
  if (at != std::string::npos) {
    // 10 is the length of "time_base=": from "time_base=1/90000" come 1 and, after the slash,
    // 90000. Without the key the base stays 1/1.
    start.time_base_num = std::atoll(probe.c_str() + at + 10);
    start.time_base_den = std::atoll(probe.c_str() + probe.find('/', at) + 1);
  }
  return start;
}

int64_t MediaFolder::SoundLead(const std::string& file) {
  // Positive when the sound starts first: video at 0.54 s and audio at 0.50 s give 1920. Rounding
  // absorbs the small error of subtracting doubles.
  return std::llround((Start(file, "v:0").Seconds() - Start(file, "a:0").Seconds()) * 48000);
}

std::vector<int64_t> MediaFolder::FrameStamps(const std::string& file, const std::string& stream) {
  Run("ffprobe -v error -select_streams " + stream + " -show_entries frame=best_effort_timestamp -of csv=p=0 " +
      Quoted(file));
  // One line a frame, "STAMP," (other lines are side data).
  std::istringstream lines(Read("command.log"));
  std::vector<int64_t> stamps;
  for (std::string line; std::getline(lines, line);) {
    // A leading minus is let through because stamps can be negative; the cast is needed as isdigit
    // is undefined for negative char values.
    if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-')) {
      stamps.push_back(std::atoll(line.c_str()));
    }
  }
  return stamps;
}

OpenedFormat MediaAgentTest::OpenMedia(const std::string& path, int fps, int audio, int subtitle, int rate) {
  SetProcessorsSeen();
  // The open call takes no path, so the settings must hold it beforehand.
  settings.SetPath(path.c_str());
  OpenedFormat format;
  // The rate goes in as a proposal and comes back as the agent's answer through the same field.
  format.audio_rate = rate;
  v_vorbisfile_run_func(0, 0, audio, subtitle, &format.width, &format.height, fps, &format.audio_rate);
  return format;
}

MediaAgentTest::Played MediaAgentTest::PlayToEnd(const OpenedFormat& format) {
  Played played;
  // Starts wherever the last seek left the agent; the delivery with result 0 ends the loop and is
  // not stored.
  for (Delivery d = Deliver(); d.result; d = Deliver()) {
    played.pictures.push_back(d.Picture());
    played.sound.insert(played.sound.end(), d.audio, d.audio + d.count);
  }
  return played;
}

int64_t MediaAgentTest::DeliveriesFor(int64_t pictures, int64_t sound_frames, int fps) {
  // Sound no longer than the pictures adds nothing. With 25 pictures at index 2 and 72000 sample
  // frames, 37 deliveries reach 71040 and 38 reach 72960, so 38.
  int64_t deliveries = pictures;
  while (PictureSample(deliveries, fps, 48000) < sound_frames) ++deliveries;
  return deliveries;
}

::testing::AssertionResult MediaAgentTest::SoundMatches(const std::vector<int16_t>& got,
                                                        const std::vector<int16_t>& want, int64_t offset,
                                                        int slack) {
  const auto want_frames = static_cast<int64_t>(want.size() / 2);
  for (size_t i = 0; i < got.size(); ++i) {
    // Two values make a frame: with offset 10, value 5 is the right channel of frame 12, want[25].
    // A negative offset expects silence until frame 0.
    const int64_t frame = offset + static_cast<int64_t>(i / 2);
    const int expected = frame >= 0 && frame < want_frames ? want[2 * frame + i % 2] : 0;
    // Only what `got` holds is compared, so its length is for the caller to check.
    if (std::abs(got[i] - expected) > slack) {
      return ::testing::AssertionFailure() << "sample frame " << i / 2 << (i % 2 ? " right" : " left") << ": "
                                           << got[i] << ", want " << expected << " (reference frame " << frame
                                           << " of " << want_frames << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zf::test
