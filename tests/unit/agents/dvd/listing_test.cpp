// What the agent's listing says of a disc and of a file.

#include <string>

#include "agents/dvd/disc_fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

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
