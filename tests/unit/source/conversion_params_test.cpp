/*
 * Checks how the conversion parameters are read from the settings store into the global
 * conversion_params. Each test starts with an empty store, writes texts under the parameter keys,
 * calls ReadConversionParams and compares the fields. The global outlives a test, so every read
 * has to replace whatever an earlier one left there.
 */
#include "source/conversion_params.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "agents/agent_settings.h"
#include "platform/settings_store.h"

namespace zf {
namespace {

const char* const NAMES[] = {"path", "audio", "subtitle", "title set", "title",
                             "start", "end", "force", "synth", "fps"};

std::string Key(const char* name) { return std::string("Software\\zarfo\\Param\\") + name; }

// A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
void Write(const char* name, const std::string& text) { ASSERT_TRUE(WriteSetting(Key(name).c_str(), text.c_str())); }

// Writes every parameter: `text` for `name`, "1" for the others (path "p").
void WriteAllBut(const char* name, const std::string& text) {
  for (const char* other : NAMES) Write(other, other == std::string(name) ? text : other == std::string("path") ? "p" : "1");
}

class ConversionParamsTest : public ::testing::Test {
 protected:
  test::AgentSettings settings;  // an empty settings store of the test's own
};

TEST_F(ConversionParamsTest, NoKeysGiveTheResetValues) {
  // Stale values are put in first, so the test fails if a missing key leaves its field untouched.
  conversion_params.fps = 3;
  conversion_params.path[0] = 'x';
  ReadConversionParams();
  const ConversionParams& p = conversion_params;
  EXPECT_STREQ(p.path, "");
  EXPECT_EQ(p.audio, 0);
  EXPECT_EQ(p.subtitle, 0);
  EXPECT_EQ(p.title_set, 0);
  EXPECT_EQ(p.title, 0);
  EXPECT_EQ(p.start, 0.0);
  EXPECT_EQ(p.end, 0.0);
  EXPECT_EQ(p.force, 0);
  EXPECT_EQ(p.synth, 0);
  EXPECT_EQ(p.fps, 0);
  EXPECT_EQ(FRAME_RATES[p.fps], 24000.0 / 1001.0);
}

// Numbers are read from the front of the text: " 7xyz" gives 7, "12,5" gives 12, "abc" gives 0,
// and an integer too large for 32 bits gives INT32_MAX.
TEST_F(ConversionParamsTest, EveryValueIsReadFromItsOwnKey) {
  Write("path", "pattern:bars");
  Write("audio", "2");
  Write("subtitle", "-3");
  Write("title set", " 7xyz");
  Write("title", "12,5");
  Write("start", "12.5");
  Write("end", "12,5");
  Write("force", "abc");
  Write("synth", "99999999999");
  Write("fps", "3");
  ReadConversionParams();
  const ConversionParams& p = conversion_params;
  EXPECT_STREQ(p.path, "pattern:bars");
  EXPECT_EQ(p.audio, 2);
  EXPECT_EQ(p.subtitle, -3);
  EXPECT_EQ(p.title_set, 7);
  EXPECT_EQ(p.title, 12);
  EXPECT_EQ(p.start, 12.5);
  EXPECT_EQ(p.end, 12.0);
  EXPECT_EQ(p.force, 0);
  EXPECT_EQ(p.synth, INT32_MAX);
  EXPECT_EQ(p.fps, 3);
  EXPECT_EQ(FRAME_RATES[p.fps], 29.97002997002997);
}

TEST_F(ConversionParamsTest, FpsOutsideTheTableIsTakenAsZero) {
  for (const char* fps : {"9", "10", "-1", "99999999999"}) {
    WriteAllBut("fps", fps);
    ReadConversionParams();
    EXPECT_EQ(conversion_params.fps, 0) << fps;
  }
  // The rates beyond the first five: 50, 60000/1001, 60, 48.
  const double beyond[] = {50.0, 59.94005994005994, 60.0, 48.0};
  // Starts at 4, the last of the first five rates, and ends at 8, the last valid index; 9 is
  // refused above. Index 5 matches beyond[0].
  for (int fps = 4; fps <= 8; ++fps) {
    WriteAllBut("fps", std::to_string(fps));
    ReadConversionParams();
    EXPECT_EQ(conversion_params.fps, fps);
    if (fps > 4) {
      EXPECT_EQ(FRAME_RATES[fps], beyond[fps - 5]) << fps;
    }
  }
}

TEST_F(ConversionParamsTest, TextsOf256CharactersOrMoreAreNotRead) {
  const std::string longest(255, 'a');
  WriteAllBut("path", longest);
  ReadConversionParams();
  EXPECT_EQ(std::string(conversion_params.path), longest);

  // 256 is the first length refused. The text is dropped whole rather than cut to 255, and the
  // other keys are still read.
  for (size_t length : {256, 300}) {
    WriteAllBut("path", std::string(length, 'b'));
    ReadConversionParams();
    EXPECT_STREQ(conversion_params.path, "") << length;
    EXPECT_EQ(conversion_params.audio, 1);
  }
  // The number 9 stands at the very front, so a cut text would still give 9. The expected 0 shows
  // that the length alone decides.
  WriteAllBut("title", "9" + std::string(299, ' '));
  ReadConversionParams();
  EXPECT_EQ(conversion_params.title, 0);
  EXPECT_EQ(conversion_params.subtitle, 1);
}

// In a German locale the C library's own parsing would stop "10.25" at the point and give 10, and
// would take "20,75" as 20.75. The expected 10.25 and 20 hold only if the point stays the decimal
// sign.
TEST_F(ConversionParamsTest, TheProcessLocaleDoesNotChangeTheNumbers) {
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "German", "French"}) {
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  }
  if (!found) GTEST_SKIP() << "no German or French locale on this machine";
  WriteAllBut("start", "10.25");
  Write("end", "20,75");
  Write("title", "1234,5");
  ReadConversionParams();
  // The locale belongs to the whole process, so it is set back before the checks and the tests
  // that follow.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(conversion_params.start, 10.25) << found;
  EXPECT_EQ(conversion_params.end, 20.0) << found;
  EXPECT_EQ(conversion_params.title, 1234) << found;
}

}  // namespace
}  // namespace zf
