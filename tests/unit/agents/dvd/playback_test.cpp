// A title played and sought: its cells in order as one stream, its audio
// and subpicture streams by the title's stream table, the palette's
// colours.

#include <algorithm>
#include <cmath>
#include <string>

#include "agents/dvd/disc_fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

constexpr int FPS_29_97 = 3;

class DvdPlaybackTest : public DvdAgentTest {
 protected:
  // Every picture from here to the end.
  static std::vector<std::vector<uint8_t>> PlayPictures() {
    std::vector<std::vector<uint8_t>> pictures;
    for (std::vector<uint8_t> picture = NextPicture(); !picture.empty(); picture = NextPicture()) {
      pictures.push_back(std::move(picture));
    }
    return pictures;
  }
};

// The tone's frequency from the rising zero crossings of the left channel.
double Frequency(const std::vector<int16_t>& sound, int rate) {
  int crossings = 0;
  for (size_t i = 2; i < sound.size(); i += 2) crossings += sound[i - 2] < 0 && sound[i] >= 0;
  return crossings * static_cast<double>(rate) / (sound.size() / 2.0);
}

TEST_F(DvdPlaybackTest, ATitlePlaysItsCellsInOrderWhateverTheirClocks) {
  const std::vector<std::vector<uint8_t>> want = disc->Title3();
  for (const std::string& path : {disc->Folder(), disc->SplitCopy()}) {
    SCOPED_TRACE(path);
    OpenTitle(path, 0, 3);
    const std::vector<std::vector<uint8_t>> got = PlayPictures();
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) ASSERT_TRUE(SamePicture(got[k], want[k])) << "picture " << k;
    v_vorbisfile_disconnect_func();
  }
}

TEST_F(DvdPlaybackTest, StartsInsideACellAndAcrossACellBoundary) {
  const std::vector<std::vector<uint8_t>> want = disc->Title3();
  const int64_t t3a = disc->Clip("t3a").Count();
  // Inside the first cell, inside the second (after the chapter), just
  // before the clock restarts, inside the last cell, and far into it.
  for (const int64_t first : {int64_t{5}, int64_t{18}, t3a - 3, t3a + 7, t3a + 170}) {
    SCOPED_TRACE("from picture " + std::to_string(first));
    OpenTitle(disc->Folder(), 0, 3);
    v_vorbisfile_skip_func(PictureSeconds(first, FPS_29_97));
    for (int64_t k = first; k < first + 6 && k < static_cast<int64_t>(want.size()); ++k) {
      ASSERT_TRUE(SamePicture(NextPicture(), want[k])) << "picture " << k;
    }
    v_vorbisfile_disconnect_func();
  }
}

TEST_F(DvdPlaybackTest, AudioStreamsFollowTheTitlesStreamTable) {
  struct Choice {
    int title, audio, tone;
  };
  // LPCM and DTS in title 1; AC-3 and MPEG audio in title 3.
  for (const Choice& c : {Choice{1, 0, 440}, {1, 1, 880}, {3, 0, 330}, {3, 1, 660}}) {
    SCOPED_TRACE("title " + std::to_string(c.title) + ", audio " + std::to_string(c.audio));
    OpenTitle(disc->Folder(), 0, c.title, c.audio);
    std::vector<int16_t> sound;
    // Within the first cell, past its first pictures, where the sound has begun.
    for (int k = 0; k < 27; ++k) {
      const Delivery d = Deliver();
      ASSERT_EQ(d.result, 1);
      if (k >= 3) sound.insert(sound.end(), d.audio, d.audio + d.count);
    }
    EXPECT_NEAR(Frequency(sound, 48000), c.tone, 15);
    v_vorbisfile_disconnect_func();
  }
}

// A title's LPCM is the stream as the decoder gives it, sample for sample
// over seconds of packets stamped off their first sample.
TEST_F(DvdPlaybackTest, LpcmIsTheDecodedStreamThroughout) {
  const OpenedFormat format = OpenTitle(disc->Folder(), 0, 1);
  v_vorbisfile_skip_func(0.0);
  const std::vector<int16_t> played = PlayToEnd(format).sound;
  const std::string clip = disc->media.Path("t1.mpg");
  EXPECT_TRUE(SoundMatches(played, disc->media.Sound(clip, 48000, "", "-map 0:a:0"), disc->media.SoundLead(clip), 0));
}

// Sample s of a title has one value however it is reached: the first
// delivery after a seek to it carries the bytes that playing the title
// through gave there, in LPCM and in AC-3 over cells whose clocks restart.
TEST_F(DvdPlaybackTest, SoundIsTheSameReachedByAnySeek) {
  for (const int title : {1, 3}) {
    SCOPED_TRACE("title " + std::to_string(title));
    const OpenedFormat format = OpenTitle(disc->Folder(), 0, title);
    v_vorbisfile_skip_func(0.0);
    const std::vector<int16_t> forward = PlayToEnd(format).sound;
    const int64_t frames = static_cast<int64_t>(forward.size() / 2);
    ASSERT_GT(frames, 48000);
    for (int64_t i = 1; i <= 24; ++i) {
      const int64_t first = i * 7919 * 11 % (frames - 2000);
      SCOPED_TRACE("sample " + std::to_string(first));
      v_vorbisfile_skip_func(static_cast<double>(first) / 48000);
      const Delivery d = Deliver();
      ASSERT_EQ(d.result, 1);
      ASSERT_GT(d.count, 0);
      const std::vector<int16_t> got(d.audio, d.audio + d.count);
      ASSERT_TRUE(std::equal(got.begin(), got.end(), forward.begin() + 2 * first));
    }
    v_vorbisfile_disconnect_func();
  }
}

TEST_F(DvdPlaybackTest, SubtitlesAreBurnedInThePaletteColours) {
  // At 0.5 s, while both boxes are on screen: each stream shows its own box
  // in its palette colour, and leaves the other box's place alone.
  const int64_t at = 15;
  const std::vector<uint8_t> plain = disc->Clip("t1").Even(at);
  for (int subtitle = 1; subtitle <= 2; ++subtitle) {
    SCOPED_TRACE("subtitle " + std::to_string(subtitle));
    OpenTitle(disc->Folder(), 1, 1, 0, subtitle);
    v_vorbisfile_skip_func(PictureSeconds(at, FPS_29_97));
    const std::vector<uint8_t> picture = NextPicture();
    ASSERT_EQ(picture.size(), plain.size());
    for (int box = 0; box < 2; ++box) {
      if (box == subtitle - 1) {
        EXPECT_TRUE(ShowsBox(picture, box));
        continue;
      }
      const size_t luma = static_cast<size_t>(BOX_TOP + 30) * 720 + BOX_LEFT[box] + 100;
      EXPECT_EQ(picture[luma], plain[luma]) << "box " << box;
    }
    v_vorbisfile_disconnect_func();
  }
}

}  // namespace
}  // namespace zf::test
