#ifndef ZF_TESTS_UNIT_AGENTS_DVD_DISC_FIXTURE_H_
#define ZF_TESTS_UNIT_AGENTS_DVD_DISC_FIXTURE_H_

// Tests of the agent on a small DVD made at test time with ffmpeg,
// spumux, dvdauthor and genisoimage, once for the whole suite:
//
//   title set 1: title 1 (clip "t1": two audio streams of 440 and 880 Hz,
//                in LPCM and DTS,
//                two subpicture streams, a yellow and a cyan box, in the
//                program chain's palette), title 2 ("t2")
//   title set 2: title 3 (clip "t3a" cut by a chapter into two cells, then
//                clip "t3b" in a cell of its own, whose clock starts again;
//                an AC-3 stream of 330 Hz and an MPEG one of 660 Hz in t3a),
//                title 4 ("t4")
//
// Titles 1 and 2 last 3 s, title 4 1 s, title 3 8 s (t3b 7 s, so that a start in it
// can lie further ahead than the agent decodes forward); every clip is 29.97 pictures a
// second and shows a picture of its own. What ffmpeg decodes from each
// clip is the oracle for the title's pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "agents/ffmpeg/fixture.h"

namespace zf::test {

// The subtitle boxes: where they are and the colour of each.
inline constexpr int BOX_TOP = 300;
inline constexpr int BOX_LEFT[2] = {100, 400};
inline constexpr uint32_t BOX_RGB[2] = {0xFFFF00, 0x00FFFF};

// ffmpeg's input for a transparent 720 x 480 picture with box `stream` (0
// or 1) in it, for spumux.
std::string BoxImage(int stream);

// Whether a 720 x 480 picture in 4:2:0 shows box `box` in its colour, in
// studio-range BT.601 as its palette entry gives it, at the box's middle;
// names what differs.
::testing::AssertionResult ShowsBox(const std::vector<uint8_t>& picture, int box);

class DvdDisc {
 public:
  DvdDisc();

  // The disc folder, its image, and a copy whose title set 2 is split into
  // two VOB files inside a cell.
  std::string Folder() const { return media.Path("disc"); }
  std::string Image() const { return media.Path("disc.iso"); }
  std::string SplitCopy() const { return media.Path("split"); }

  // What ffmpeg decodes from a clip ("t1", "t2", "t3a", "t3b", "t4").
  const DecodedPictures& Clip(const std::string& name);

  // Title 3's pictures: t3a's followed by t3b's.
  std::vector<std::vector<uint8_t>> Title3();

  MediaFolder media;

 private:
  std::vector<std::pair<std::string, DecodedPictures>> clips;
};

class DvdAgentTest : public MediaAgentTest {
 protected:
  static void SetUpTestSuite() { disc = new DvdDisc; }
  static void TearDownTestSuite() {
    delete disc;
    disc = nullptr;
  }

  // Opens `path` with the selectors, at 29.97 pictures a second.
  OpenedFormat OpenTitle(const std::string& path, int title_set, int title, int audio = 0, int subtitle = 0);

  // The next delivery's picture, 720 x 480 in 4:2:0; empty at the end.
  static std::vector<uint8_t> NextPicture();

  static DvdDisc* disc;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AGENTS_DVD_DISC_FIXTURE_H_
