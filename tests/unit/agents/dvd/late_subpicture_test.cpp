// A subpicture stream of a title whose first subpicture comes late, past
// the part of the title the demuxer reads to learn its streams: the IFO
// lists it, so it is served, and nothing is burned in before it begins.

#include <cstdio>
#include <string>
#include <vector>

#include "agents/dvd/disc_fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

constexpr int FPS_29_97 = 3;

// The second stream's box is on screen from 8 s to 9 s of the title: from
// picture 240 (8.008 s) to picture 269.
constexpr int FIRST_SHOWN = 240;
constexpr int LAST_SHOWN = 269;

// One title of 10 s, two subpicture streams of box 0: the first from 0.2 s
// to 0.9 s, the second from 8 s to 9 s. At 2 Mbit/s the title's first 5 s
// of pictures (which the demuxer reads for its layout) end well before
// 8 s, and more than its last 250 kB (where it looks for the length) lie
// after it.
class LateDisc {
 public:
  LateDisc() {
    media.Make("late.mpg",
               "-f lavfi -i testsrc2=size=720x480:rate=30000/1001 -f lavfi -i sine=f=440:r=48000 -t 10 "
               "-target ntsc-dvd -b:v 2000k -maxrate 2000k");
    media.Make("box.png", BoxImage(0));
    const char* const times[2][2] = {{"00:00:00.20", "00:00:00.90"}, {"00:00:08.00", "00:00:09.00"}};
    for (int stream = 0; stream < 2; ++stream) {
      std::FILE* script = std::fopen(media.Path("s" + std::to_string(stream) + ".xml").c_str(), "w");
      std::fprintf(script, "<subpictures><stream><spu start=\"%s\" end=\"%s\" image=\"%s\"/></stream></subpictures>\n",
                   times[stream][0], times[stream][1], media.Path("box.png").c_str());
      std::fclose(script);
    }
    std::FILE* palette = std::fopen(media.Path("palette.rgb").c_str(), "w");
    std::fprintf(palette, "%06x\n", static_cast<unsigned>(BOX_RGB[0]));
    for (int i = 1; i < 16; ++i) std::fprintf(palette, "%02x%02x%02x\n", i * 16, i * 16, i * 16);
    std::fclose(palette);
    std::FILE* layout = std::fopen(media.Path("disc.xml").c_str(), "w");
    std::fputs("<dvdauthor><vmgm/><titleset><titles>"
               "<pgc palette=\"palette.rgb\"><vob file=\"late2.mpg\"/></pgc></titles></titleset></dvdauthor>\n",
               layout);
    std::fclose(layout);
    media.Run("(cd '" + media.Path("") +
              "' && spumux -s 0 s0.xml < late.mpg > late1.mpg && spumux -s 1 s1.xml < late1.mpg > late2.mpg && "
              "VIDEO_FORMAT=NTSC dvdauthor -o disc -x disc.xml && VIDEO_FORMAT=NTSC dvdauthor -o disc -T)");
    plain = media.Pictures(media.Path("late.mpg"));
  }

  MediaFolder media;
  DecodedPictures plain;
};

class DvdLateSubpictureTest : public MediaAgentTest {
 protected:
  static void SetUpTestSuite() { late = new LateDisc; }
  static void TearDownTestSuite() {
    delete late;
    late = nullptr;
  }

  static LateDisc* late;
};

LateDisc* DvdLateSubpictureTest::late = nullptr;

TEST_F(DvdLateSubpictureTest, IsBurnedInFromItsFirstSubpictureOn) {
  // The disc shows the fault only where the demuxer's layout leaves the
  // stream out.
  late->media.Run("ffprobe -v error -show_entries stream=id -of csv=p=0 '" +
                  late->media.Path("disc/VIDEO_TS/VTS_01_1.VOB") + "' > '" + late->media.Path("ids.txt") + "'");
  const std::string ids = late->media.Read("ids.txt");
  ASSERT_NE(ids.find("0x20"), std::string::npos) << ids;
  ASSERT_EQ(ids.find("0x21"), std::string::npos) << "the stream is found without reading on:\n" << ids;

  const OpenedFormat format = OpenMedia(late->media.Path("disc"), FPS_29_97, 0, 2);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  // (Sound that outlasts the pictures comes with the last one again.)
  ASSERT_GE(static_cast<int64_t>(played.pictures.size()), late->plain.Count());
  for (int k = 0; k < late->plain.Count(); ++k) {
    if (k >= FIRST_SHOWN && k <= LAST_SHOWN) {
      ASSERT_TRUE(ShowsBox(played.pictures[k], 0)) << "picture " << k;
    } else {
      ASSERT_TRUE(SamePicture(played.pictures[k], late->plain.Even(k))) << "picture " << k;
    }
  }
  // Seeks back to before it, into it, and forward into it again.
  for (const int k : {250, 30, 200, 260}) {
    SCOPED_TRACE("picture " + std::to_string(k));
    v_vorbisfile_skip_func(PictureSeconds(k, FPS_29_97));
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    if (k >= FIRST_SHOWN) {
      EXPECT_TRUE(ShowsBox(d.Picture(), 0));
    } else {
      EXPECT_TRUE(SamePicture(d.Picture(), late->plain.Even(k)));
    }
  }
}

TEST_F(DvdLateSubpictureTest, AStreamTheIfoDoesNotListIsRefused) {
  // A copy whose title set IFO (and its backup) count one subpicture
  // stream; its VOB still carries two.
  const std::string copy = media.Path("one");
  media.Run("cp -r '" + late->media.Path("disc") + "' '" + copy + "'");
  for (const char* name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) {
    const std::string file = copy + "/VIDEO_TS/" + name;
    std::FILE* ifo = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(ifo, nullptr) << file;
    // The title set's count of subpicture streams.
    std::fseek(ifo, 0x255, SEEK_SET);
    ASSERT_EQ(std::fgetc(ifo), 2) << file;
    std::fseek(ifo, 0x255, SEEK_SET);
    std::fputc(1, ifo);
    std::fclose(ifo);
  }
  OpenMedia(copy, FPS_29_97, 0, 2);
  EXPECT_EQ(Deliver().result, 0);
  EXPECT_EQ(std::string(zfvorbis_open_failure()),
            "cannot serve the DVD \"" + copy + "\": no subtitle stream 2: title 1 has subtitle streams 1 to 1");
  v_vorbisfile_disconnect_func();
  OpenMedia(copy, FPS_29_97, 0, 1);
  EXPECT_EQ(Deliver().result, 1);
}

}  // namespace
}  // namespace zf::test
