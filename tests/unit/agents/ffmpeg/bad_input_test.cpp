// Files the agent cannot serve, or only in part: it says why on the debug
// output, delivers nothing (or what can be decoded), and never writes to
// the process's standard output or error.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "agents/ffmpeg/fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct UnservableCase {
  const char* name;
  std::string (*make)(MediaFolder& media);
  const char* reason;  // part of the text on the debug output
};

void PrintTo(const UnservableCase& c, std::ostream* out) { *out << c.name; }

class UnservableFileTest : public MediaAgentTest, public ::testing::WithParamInterface<UnservableCase> {};

TEST_P(UnservableFileTest, DeliversNothingAndSaysWhy) {
  const std::string path = GetParam().make(media);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const OpenedFormat format = OpenMedia(path, 2);
  v_vorbisfile_skip_func(0.0);
  int delivered = 0;
  for (int j = 0; j < 3; ++j) delivered += Deliver().result;
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(format.width, 720);
  EXPECT_EQ(format.height, 480);
  EXPECT_EQ(format.audio_rate, 48000);
  EXPECT_NE(std::string(zfvorbis_open_failure()).find(GetParam().reason), std::string::npos) << zfvorbis_open_failure();
  // The reason, where this platform shows the agent's debug output.
  if (const auto text = settings.TakeDebugText()) {
    EXPECT_NE(text->find("zfVorbis: cannot serve \"" + path + "\": "), std::string::npos) << *text;
    EXPECT_NE(text->find(GetParam().reason), std::string::npos) << *text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnservableFileTest,
    ::testing::Values(
        UnservableCase{"Missing", [](MediaFolder& media) { return media.Path("no such film.mpg"); },
                       "No such file"},
        UnservableCase{"Folder", [](MediaFolder& media) { return media.Path(""); },
                       "it is a folder, and no DVD: it holds no VIDEO_TS folder"},
        UnservableCase{"Empty",
                       [](MediaFolder& media) {
                         WriteFile(media.Path("empty.mkv"), "");
                         return media.Path("empty.mkv");
                       },
                       ""},
        UnservableCase{"Text",
                       [](MediaFolder& media) {
                         WriteFile(media.Path("notes.mp4"), std::string(4000, 'x') + "\nnot a film\n");
                         return media.Path("notes.mp4");
                       },
                       "Invalid data"},
        // A path is a file name, never a protocol of the libraries.
        UnservableCase{"ProtocolName", [](MediaFolder&) { return std::string("pipe:0"); }, "No such file"},
        // Neither pictures nor sound (a file of sound alone is served).
        UnservableCase{"SubtitlesOnly",
                       [](MediaFolder& media) {
                         WriteFile(media.Path("only.srt"), "1\n00:00:00,000 --> 00:00:01,000\nWords\n");
                         return media.Path("only.srt");
                       },
                       "it has 0 video streams"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A FIFO is refused at once: opening it would wait for a writer for ever.
TEST_F(UnservableFileTest, RefusesAFifoWithoutWaiting) {
  const std::string path = media.Path("film.fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  OpenMedia(path, 2);
  v_vorbisfile_skip_func(0.0);
  EXPECT_EQ(Deliver().result, 0);
  if (const auto text = settings.TakeDebugText()) {
    EXPECT_NE(text->find("it is not a regular file"), std::string::npos) << *text;
  }
}
#endif

using ChangedFileTest = MediaAgentTest;

// The clip reads the file it opened: another film renamed over its path,
// or the path removed, changes nothing of what it serves, back at its
// beginning too. (Windows keeps the name of an open file: there neither
// can happen.)
TEST_F(ChangedFileTest, ServesTheFileItOpened) {
  for (const bool replace : {true, false}) {
    SCOPED_TRACE(replace ? "replaced" : "removed");
    const std::string path = media.Make(
        "film.mkv", PATTERN + "320x240:rate=25" + TONES + " -t 2 -c:v libx264 -preset veryfast -g 10 -c:a flac");
    const std::string other = media.Make("other.mkv", "-f lavfi -i color=c=red:size=320x240:rate=25 -f lavfi -i "
                                                      "sine=sample_rate=48000 -t 2 -c:v libx264 -preset veryfast -c:a flac");
    const DecodedPictures want = media.Pictures(path);
    const std::vector<int16_t> sound = media.Sound(path);
    const int64_t lead = media.SoundLead(path);
    OpenMedia(path, 2);
    v_vorbisfile_skip_func(0.0);
    v_vorbisfile_skip_func(1.5);
    ASSERT_EQ(Deliver().result, 1);
    std::error_code error;
    if (replace) {
      std::filesystem::rename(other, path, error);
    } else {
      std::filesystem::remove(path, error);
    }
    v_vorbisfile_skip_func(0.0);
    std::vector<int16_t> got;
    for (int k = 0; k < 3; ++k) {
      const Delivery d = Deliver();
      ASSERT_EQ(d.result, 1);
      if (k == 0) {
        EXPECT_TRUE(SamePicture(d.Picture(), want.Even(0)));
      }
      got.insert(got.end(), d.audio, d.audio + d.count);
    }
    EXPECT_TRUE(SoundMatches(got, sound, lead, 0));
  }
}

using TruncatedFileTest = MediaAgentTest;

// A program stream cut off in the middle plays up to where it ends, with
// the pictures ffmpeg decodes from it, then the stream ends; the damage at
// the cut is said on the debug output only. The last picture has no time
// stamp of its own.
TEST_F(TruncatedFileTest, PlaysWhatIsThereThenEnds) {
  const std::string whole = media.Make(
      "whole.mpg", "-f lavfi -i testsrc2=size=352x288:rate=25 -f lavfi -i sine=sample_rate=48000 -t 3 -c:v "
                   "mpeg2video -bf 2 -c:a ac3 -f vob");
  const std::string cut = media.Path("cut.mpg");
  std::filesystem::copy_file(whole, cut);
  std::filesystem::resize_file(cut, std::filesystem::file_size(whole) * 11 / 20);
  const DecodedPictures want = media.Pictures(cut, "", "-fps_mode passthrough");
  const std::vector<size_t> shown = PicturesOnScreen(media.FrameStamps(cut), 90000 / 25);
  ASSERT_GT(want.Count(), 10);

  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const OpenedFormat format = OpenMedia(cut, 2);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  const bool ended = Deliver().result == 0;
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ended);
  ASSERT_EQ(played.pictures.size(), shown.size());
  for (size_t k = 0; k < shown.size(); ++k) ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(shown[k]))) << k;
  EXPECT_TRUE(SoundMatches(played.sound, media.Sound(cut, 48000, "-cons_noisegen 1"), media.SoundLead(cut), 0));

  // Seeking back into what is there finds its pictures again.
  v_vorbisfile_skip_func(0.5);
  const Delivery d = Deliver();
  ASSERT_EQ(d.result, 1);
  EXPECT_TRUE(SamePicture(d.Picture(),
                          want.Even(12)));
}

}  // namespace
}  // namespace zf::test
