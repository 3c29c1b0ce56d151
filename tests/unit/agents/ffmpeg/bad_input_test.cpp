// Files the agent cannot serve, or only in part: it says why on the debug
// output, delivers nothing (or what can be decoded), and never writes to
// the process's standard output or error.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
        UnservableCase{"Folder", [](MediaFolder& media) { return media.Path(""); }, ""},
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
