// What the agent's listing says of a disc and of a file, read as zfpipe
// reads its records.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "agents/dvd/disc_fixture.h"
#include "source/agent_api.h"
#include "tools/zfpipe/listing_records.h"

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
    char text[16384];
    *length = zfvorbis_list(path.c_str(), text, sizeof text);
    return text;
  }

  // "section key=value key=value ..." of every record, with the keys asked.
  static std::vector<std::string> Lines(const std::vector<ListingRecord>& records,
                                        const std::vector<const char*>& keys) {
    std::vector<std::string> lines;
    for (const ListingRecord& record : records) {
      std::string line = record.section;
      for (const char* key : keys) {
        if (record.Find(key)) line += std::string(" ") + key + "=" + record.Text(key);
      }
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(DvdListingTest, ADiscListsEveryTitleWithItsStreamsAndChapters) {
  for (const std::string& path : {disc->Folder(), disc->Image()}) {
    int length = 0;
    const std::string text = List(path, &length);
    EXPECT_EQ(length, static_cast<int>(text.size()));
    const std::vector<ListingRecord> records = ParseListingRecords(text);
    const std::vector<std::string> want = {
        "source path=" + path + " kind=dvd title_sets=2 longest_title=3",
        "title number=1 title_set=1 title_in_set=1 width=720 height=480",
        "video number=0 codec=mpeg2video width=720 height=480 rate=30000/1001 aspect=8:9",
        "audio number=0 codec=lpcm rate=48000 channels=1 language=en",
        "audio number=1 codec=dts rate=48000 channels=6 language=fr",
        "subtitle number=1 codec=dvd_subtitle language=de",
        "subtitle number=2 codec=dvd_subtitle language=it",
        "chapter number=1",
        "title number=2 title_set=1 title_in_set=2 width=720 height=480",
        "video number=0 codec=mpeg2video width=720 height=480 rate=30000/1001 aspect=8:9",
        "audio number=0 codec=lpcm rate=48000 channels=1 language=en",
        "audio number=1 codec=dts rate=48000 channels=6 language=fr",
        "chapter number=1",
        "title number=3 title_set=2 title_in_set=1 width=720 height=480",
        "video number=0 codec=mpeg2video width=720 height=480 rate=30000/1001 aspect=8:9",
        "audio number=0 codec=ac3 rate=48000 channels=1 language=es",
        "audio number=1 codec=mpeg rate=48000 channels=2 language=ja",
        "chapter number=1",
        "chapter number=2",
        "chapter number=3",
        "title number=4 title_set=2 title_in_set=2 width=720 height=480",
        "video number=0 codec=mpeg2video width=720 height=480 rate=30000/1001 aspect=8:9",
        "audio number=0 codec=ac3 rate=48000 channels=1 language=es",
        "audio number=1 codec=mpeg rate=48000 channels=2 language=ja",
        "chapter number=1"};
    EXPECT_EQ(Lines(records, {"path", "kind", "title_sets", "longest_title", "number", "title_set", "title_in_set",
                              "codec", "width", "height", "rate", "aspect", "channels", "language"}),
              want)
        << text;
    // Lengths from the cells, chapters where their cells begin: title 3
    // plays a clip of 1 s with chapters at 0 and 0.5 s (which the disc puts
    // at the next group of pictures), then one of 7 s.
    std::vector<double> durations;
    std::vector<double> title_3_chapters;
    int title = 0;
    for (const ListingRecord& record : records) {
      if (record.section == "title") {
        title = std::atoi(record.Text("number").c_str());
        durations.push_back(std::atof(record.Text("duration").c_str()));
      }
      if (record.section == "chapter" && title == 3) {
        title_3_chapters.push_back(std::atof(record.Text("start").c_str()));
      }
    }
    ASSERT_EQ(durations.size(), 4u);
    EXPECT_NEAR(durations[0], 3.0, 0.1);
    EXPECT_NEAR(durations[2], 8.0, 0.1);
    ASSERT_EQ(title_3_chapters.size(), 3u);
    EXPECT_EQ(title_3_chapters[0], 0.0);
    EXPECT_GE(title_3_chapters[1], 0.5);
    EXPECT_LT(title_3_chapters[1], 1.0);
    EXPECT_NEAR(title_3_chapters[2], 1.0, 0.1);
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

  int length = 0;
  const std::vector<ListingRecord> records = ParseListingRecords(List(media.Path("three"), &length));
  int chapters = 0;
  for (const ListingRecord& record : records) chapters += record.section == "chapter";
  ASSERT_GE(records.size(), 2u);
  EXPECT_NEAR(std::atof(records[1].Text("duration").c_str()), chain_frames * 1001.0 / 30000, 1e-6);
  EXPECT_EQ(chapters, 3);
}

TEST_F(DvdListingTest, AFileListsItsStreamsAndAMissingOneItsReason) {
  int length = 0;
  const std::vector<ListingRecord> records = ParseListingRecords(List(disc->media.Path("t1s.mpg"), &length));
  EXPECT_GT(length, 0);
  EXPECT_EQ(Lines(records, {"kind", "container", "number", "codec", "width", "height", "rate", "aspect", "field_order",
                            "pixel_format", "bit_depth", "channels"}),
            (std::vector<std::string>{"source kind=file container=mpeg", "title width=720 height=480",
                                      // Square pixels, as the stream says; the disc's 4:3 holds only there.
                                      "video number=0 codec=mpeg2video width=720 height=480 rate=30000/1001 "
                                      "aspect=1:1 field_order=progressive pixel_format=yuv420p bit_depth=8",
                                      "audio number=0 codec=pcm_dvd rate=48000 channels=1",
                                      "audio number=1 codec=dts rate=48000 channels=2",
                                      "subtitle number=1 codec=dvd_subtitle", "subtitle number=2 codec=dvd_subtitle"}));
  EXPECT_NEAR(std::atof(records.at(1).Text("duration").c_str()), 3.0, 0.1);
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
