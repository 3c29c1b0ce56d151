// Bitmap subtitles burned into the pictures: where and when they show, the
// pictures around them untouched, seeks into the middle of one, and the
// subtitle streams that cannot be burned in.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "agents/ffmpeg/fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

// A solid rectangle shown for a while, in the pixels of a 320 x 240 picture
// (right and bottom included).
struct Rectangle {
  int start_ms;
  int duration_ms;
  int left, top, right, bottom;
};

constexpr Rectangle FIRST = {1000, 1000, 40, 180, 279, 219};
constexpr Rectangle SECOND = {2500, 500, 100, 20, 219, 59};

void Put16(std::vector<uint8_t>* bytes, int value) {
  bytes->push_back(static_cast<uint8_t>(value >> 8));
  bytes->push_back(static_cast<uint8_t>(value));
}

// A DVD subtitle unit drawing `r` in colour 1 (opaque) on a transparent
// background: run-length lines "colour 1 to the end of the line", then the
// control sequences that show it and, after its duration, hide it.
std::vector<uint8_t> SubtitleUnit(const Rectangle& r) {
  const int lines = r.bottom - r.top + 1;
  const int top_field = 4;
  const int bottom_field = top_field + 2 * ((lines + 1) / 2);
  const int show = bottom_field + 2 * (lines / 2);
  const int hide = show + 4 + 20;  // after the 20 bytes of the first sequence's commands
  std::vector<uint8_t> unit;
  Put16(&unit, hide + 6);
  Put16(&unit, show);
  for (int line = 0; line < lines; ++line) Put16(&unit, 0x0001);
  Put16(&unit, 0);
  Put16(&unit, hide);
  const uint8_t commands[] = {0x01,                                      // show
                              0x03, 0x00, 0x10,                          // colour 1: palette entry 1
                              0x04, 0x00, 0xF0,                          // colour 1 opaque, 0 transparent
                              0x05, static_cast<uint8_t>(r.left >> 4),   // the area
                              static_cast<uint8_t>((r.left & 15) << 4 | r.right >> 8), static_cast<uint8_t>(r.right),
                              static_cast<uint8_t>(r.top >> 4),
                              static_cast<uint8_t>((r.top & 15) << 4 | r.bottom >> 8), static_cast<uint8_t>(r.bottom),
                              0x06};  // where the two fields' lines are
  unit.insert(unit.end(), std::begin(commands), std::end(commands));
  Put16(&unit, top_field);
  Put16(&unit, bottom_field);
  unit.push_back(0xFF);
  Put16(&unit, r.duration_ms * 90 / 1024);
  Put16(&unit, hide);
  unit.push_back(0x02);  // hide
  unit.push_back(0xFF);
  return unit;
}

// One unit in a program stream pack, as private stream 1, substream 0x20.
std::vector<uint8_t> SubtitlePack(const std::vector<uint8_t>& unit, int64_t pts) {
  std::vector<uint8_t> pack = {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04, 0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8,
                               0x00, 0x00, 0x01, 0xBD};
  Put16(&pack, static_cast<int>(unit.size()) + 9);
  const uint8_t header[] = {0x81, 0x80, 0x05,
                            static_cast<uint8_t>(0x21 | ((pts >> 29) & 0x0E)),
                            static_cast<uint8_t>(pts >> 22),
                            static_cast<uint8_t>(((pts >> 14) & 0xFE) | 1),
                            static_cast<uint8_t>(pts >> 7),
                            static_cast<uint8_t>(((pts << 1) & 0xFE) | 1),
                            0x20};
  pack.insert(pack.end(), std::begin(header), std::end(header));
  pack.insert(pack.end(), unit.begin(), unit.end());
  return pack;
}

// Writes the rectangles as a VobSub pair and gives the index's path.
std::string WriteVobSub(const MediaFolder& media, std::initializer_list<Rectangle> rectangles) {
  std::ofstream index(media.Path("subs.idx"));
  index << "# VobSub index file, v7 (do not modify this line!)\nsize: 320x240\n"
           "palette: 000000, ffffff, 808080, ff0000, 00ff00, 0000ff, ffff00, ff00ff, 00ffff, 404040, c0c0c0, "
           "800000, 008000, 000080, 808000, 800080\nid: en, index: 0\n";
  std::ofstream packs(media.Path("subs.sub"), std::ios::binary);
  int64_t position = 0;
  for (const Rectangle& r : rectangles) {
    const std::vector<uint8_t> pack = SubtitlePack(SubtitleUnit(r), int64_t{r.start_ms} * 90);
    char line[80];
    std::snprintf(line, sizeof line, "timestamp: 00:00:%02d:%03d, filepos: %09llx\n", r.start_ms / 1000,
                  r.start_ms % 1000, static_cast<unsigned long long>(position));
    index << line;
    packs.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    position += static_cast<int64_t>(pack.size());
  }
  return media.Path("subs.idx");
}

class SubtitleTest : public MediaAgentTest {
 protected:
  void SetUp() override {
    const std::string subs = WriteVobSub(media, {FIRST, SECOND});
    film = media.Make("film.mkv", PATTERN + "320x240:rate=25 -i '" + subs +
                                      "' -t 4 -map 0 -map 1 -c:v mpeg2video -bf 2 -c:s copy");
    plain = media.Pictures(film);
  }

  // Picture k as it must come out: the plain picture, with the rectangle on
  // screen at k / 25 s painted white.
  std::vector<uint8_t> Expected(int64_t k) const {
    std::vector<uint8_t> picture = plain.Even(k);
    const int64_t ms = k * 40;
    for (const Rectangle& r : {FIRST, SECOND}) {
      // The hiding time counts in units of 1024 / 90000 s, rounded down to
      // whole milliseconds.
      if (ms < r.start_ms || ms >= r.start_ms + (r.duration_ms * 90 / 1024) * 1024 / 90) continue;
      for (int y = r.top; y <= r.bottom; ++y) {
        for (int x = r.left; x <= r.right; ++x) picture[y * 320 + x] = 235;
      }
      for (int y = r.top / 2; y <= r.bottom / 2; ++y) {
        for (int x = r.left / 2; x <= r.right / 2; ++x) {
          picture[320 * 240 + y * 160 + x] = 128;
          picture[320 * 240 * 5 / 4 + y * 160 + x] = 128;
        }
      }
    }
    return picture;
  }

  std::string film;
  DecodedPictures plain;
};

TEST_F(SubtitleTest, BurnsEachSubtitleInForItsTime) {
  const OpenedFormat format = OpenMedia(film, 2, 0, 1);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  ASSERT_EQ(static_cast<int64_t>(played.pictures.size()), plain.Count());
  for (size_t k = 0; k < played.pictures.size(); ++k) ASSERT_TRUE(SamePicture(played.pictures[k], Expected(k))) << k;
}

// After pictures elsewhere, a seek into the middle of a subtitle shows it.
TEST_F(SubtitleTest, ShowsTheSubtitleAtASeek) {
  OpenMedia(film, 2, 0, 1);
  v_vorbisfile_skip_func(0.0);
  for (const int64_t k : {90, 40, 3, 70, 45}) {
    v_vorbisfile_skip_func(k * 0.04);
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    EXPECT_TRUE(SamePicture(d.Picture(),
                            Expected(k)))
        << "picture " << k;
  }
}

// A subtitle far into a film, reached by a seek from its beginning: the
// subtitles are read again from a while before it.
using LateSubtitleTest = MediaAgentTest;

TEST_F(LateSubtitleTest, ShowsASubtitleFarAheadAfterASeek) {
  constexpr Rectangle LATE = {33000, 2000, 40, 180, 279, 219};
  const std::string subs = WriteVobSub(media, {LATE});
  const std::string long_film = media.Make(
      "long.mkv", PATTERN + "320x240:rate=25 -i '" + subs + "' -t 40 -map 0 -map 1 -c:v mpeg2video -c:s copy");
  const OpenedFormat format = OpenMedia(long_film, 2, 0, 1);
  v_vorbisfile_skip_func(0.0);
  ASSERT_EQ(Deliver().result, 1);
  struct Seek {
    double seconds;
    bool shown;
  };
  for (const Seek seek : {Seek{33.5, true}, Seek{36.0, false}, Seek{34.9, true}}) {
    SCOPED_TRACE(::testing::Message() << seek.seconds << " s");
    v_vorbisfile_skip_func(seek.seconds);
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    bool white = true;
    for (int y = LATE.top; y <= LATE.bottom; ++y) {
      for (int x = LATE.left; x <= LATE.right; ++x) white = white && d.planes[0][y * format.width + x] == 235;
    }
    EXPECT_EQ(white, seek.shown);
  }
}

// Only bitmap subtitles are burned in; asking for a stream the file lacks,
// or for a text stream, is a failure with its reason on the debug output.
TEST_F(SubtitleTest, RefusesStreamsItCannotBurnIn) {
  std::ofstream(media.Path("text.srt")) << "1\n00:00:00,500 --> 00:00:01,500\nHello\n";
  const std::string with_text = media.Make(
      "text.mkv", "-i '" + film + "' -i '" + media.Path("text.srt") + "' -map 0 -map 1 -c copy");
  struct Case {
    std::string file;
    int subtitle;
    const char* reason;
  };
  for (const Case& c : {Case{film, 2, "no subtitle stream 2 (it has 1"}, Case{film, -1, "no subtitle stream -1"},
                        Case{with_text, 2, "subtitle stream 2 is subrip text"}}) {
    SCOPED_TRACE(::testing::Message() << c.file << ", subtitle " << c.subtitle);
    OpenMedia(c.file, 2, 0, c.subtitle);
    EXPECT_EQ(Deliver().result, 0);
    // The reason, where this platform shows the agent's debug output.
    if (const auto text = settings.TakeDebugText()) {
      EXPECT_NE(text->find(c.reason), std::string::npos) << *text;
    }
  }
}

}  // namespace
}  // namespace zf::test
