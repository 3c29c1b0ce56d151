// What the agent's listing says of a disc and of a file.

#include <cstdio>
#include <string>

#include "agents/dvd/disc_fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

uint32_t BigEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

// A playing time of an IFO, 4 bytes of BCD hours, minutes, seconds and
// frames at 30 a second (the rate's two bits, 3 for NTSC, above the
// frames), in frames.
int Frames(const std::string& ifo, size_t at) {
  const auto bcd = [](uint32_t byte) { return static_cast<int>(byte >> 4) * 10 + static_cast<int>(byte & 0x0F); };
  const uint32_t frames = BigEndian(ifo, at + 3, 1);
  EXPECT_EQ(frames >> 6, 3u) << "not an NTSC time";
  return ((bcd(BigEndian(ifo, at, 1)) * 60 + bcd(BigEndian(ifo, at + 1, 1))) * 60 + bcd(BigEndian(ifo, at + 2, 1))) * 30 +
         bcd(frames & 0x3F);
}

class DvdListingTest : public DvdAgentTest {
 protected:
  static std::string List(const std::string& path, int* length) {
    char text[4096];
    *length = zfvorbis_list(path.c_str(), text, sizeof text);
    return text;
  }
};

TEST_F(DvdListingTest, ADiscListsEveryTitleWithItsStreams) {
  for (const std::string& path : {disc->Folder(), disc->Image()}) {
    int length = 0;
    const std::string text = List(path, &length);
    EXPECT_EQ(length, static_cast<int>(text.size()));
    const std::string want = "DVD \"" + path + "\": 4 titles in 2 title sets; the longest is title 3\n"
        "title 1: title set 1 title 1, 0:00:03.";
    EXPECT_EQ(text.compare(0, want.size(), want), 0) << text;
    for (const char* line : {"  audio 0: lpcm, en, 1 channel\n  audio 1: dts, fr, ",
                             " channels\n  subtitle 1: de\n  subtitle 2: it\ntitle 2: title set 1 title 2, 0:00:03.",
                             "title 3: title set 2 title 1, 0:00:08.", ", 3 chapters\n  audio 0: ac3, es, 1 channel\n"
                             "  audio 1: mpeg, ja, 2 channels\ntitle 4: title set 2 title 2, 0:00:01."}) {
      EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
  }
}

// A title lasts its program chain's playing time, read here from the
// title set's IFO by the layout of the format, where its cells' times
// add up to another (each rounded to whole frames: three clips of 30
// pictures in one chain).
TEST_F(DvdListingTest, ATitleLastsItsProgramChainsPlayingTime) {
  media.Make("clip.mpg", "-f lavfi -i testsrc=size=720x480:rate=30000/1001 -f lavfi -i sine=r=48000 -t 1 "
                         "-target ntsc-dvd");
  std::FILE* layout = std::fopen(media.Path("three.xml").c_str(), "w");
  std::fputs("<dvdauthor><vmgm/><titleset><titles><pgc><vob file=\"clip.mpg\"/><vob file=\"clip.mpg\"/>"
             "<vob file=\"clip.mpg\"/></pgc></titles></titleset></dvdauthor>\n",
             layout);
  std::fclose(layout);
  media.Run("(cd '" + media.Path("") + "' && VIDEO_FORMAT=NTSC dvdauthor -o three -x three.xml && "
            "VIDEO_FORMAT=NTSC dvdauthor -o three -T)");

  // The title table's first program chain: its playing time at byte 4, its
  // cells' playback entries (24 bytes, the time at byte 4) where the
  // offset at byte 0xE8 says.
  const std::string ifo = media.Read("three/VIDEO_TS/VTS_01_0.IFO");
  const size_t table = BigEndian(ifo, 0xCC, 4) * 2048;
  const size_t chain = table + BigEndian(ifo, table + 12, 4);
  const int chain_frames = Frames(ifo, chain + 4);
  int cell_frames = 0;
  for (uint32_t c = 0; c < BigEndian(ifo, chain + 3, 1); ++c) {
    cell_frames += Frames(ifo, chain + BigEndian(ifo, chain + 0xE8, 2) + 24 * c + 4);
  }
  ASSERT_NE(cell_frames, chain_frames) << "the disc does not show the difference";

  const int milliseconds = chain_frames * 1001 / 30;
  char want[64];
  std::snprintf(want, sizeof want, "title 1: title set 1 title 1, 0:00:%02d.%03d, 3 chapters\n", milliseconds / 1000,
                milliseconds % 1000);
  int length = 0;
  const std::string text = List(media.Path("three"), &length);
  EXPECT_NE(text.find(want), std::string::npos) << want << " in\n" << text;
}

TEST_F(DvdListingTest, AFileListsItsStreamsAndAMissingOneItsReason) {
  int length = 0;
  const std::string text = List(disc->media.Path("t1s.mpg"), &length);
  EXPECT_GT(length, 0);
  for (const char* line : {"  video 0: mpeg2video, 720x480, 29.970 pictures a second\n",
                           "  audio 0: pcm_dvd, 1 channel, 48000 Hz\n  audio 1: dts, 2 channels, 48000 Hz\n", "  subtitle 2: dvd_subtitle\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  EXPECT_EQ(List(disc->media.Path("nosuch.mpg"), &length).rfind("cannot open", 0), 0u);
  EXPECT_EQ(length, -1);
  // A text longer than the buffer is cut, and its whole length is told.
  const std::string whole = List(disc->Folder(), &length);
  char small[8];
  EXPECT_EQ(zfvorbis_list(disc->Folder().c_str(), small, sizeof small), length);
  EXPECT_EQ(std::string(small), whole.substr(0, 7));
}

}  // namespace
}  // namespace zf::test
