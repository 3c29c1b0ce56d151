// The POSIX settings store: where a value lives, and reads that neither
// block nor take more than they need.

#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "agents/agent_settings.h"

namespace zf {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The file behind Software\zarfo\Param\<name>, its folders made.
  std::string File(const char* name) const {
    const std::filesystem::path folder = std::filesystem::path(std::getenv("ZARFO_SETTINGS_ROOT")) / "zarfo" / "Param";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
  }

  test::AgentSettings settings;  // a settings root of the test's own
};

TEST_F(SettingsStoreTest, AValueIsTheFileBelowZarfoParam) {
  std::ofstream(File("fps")) << "3\n";
  char text[16];
  ASSERT_TRUE(ReadSetting("Software\\zarfo\\Param\\fps", text, sizeof text));
  EXPECT_STREQ(text, "3");
  std::string whole;
  ASSERT_TRUE(ReadSettingText("Software\\zarfo\\Param\\fps", &whole));
  EXPECT_EQ(whole, "3");
  // What a host writes lands in the same place.
  ASSERT_TRUE(WriteSetting("Software\\zarfo\\Param\\title", "7"));
  std::string written;
  std::getline(std::ifstream(File("title")), written);
  EXPECT_EQ(written, "7");
}

TEST_F(SettingsStoreTest, FifosAndDevicesAreFailedReadsThatDoNotBlock) {
  ASSERT_EQ(mkfifo(File("audio").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", File("title"));
  std::filesystem::create_directory(File("start"));
  char text[256];
  std::string whole;
  for (const char* key :
       {"Software\\zarfo\\Param\\audio", "Software\\zarfo\\Param\\title", "Software\\zarfo\\Param\\start"}) {
    EXPECT_FALSE(ReadSetting(key, text, sizeof text)) << key;
    EXPECT_FALSE(ReadSettingText(key, &whole)) << key;
  }
}

TEST_F(SettingsStoreTest, ABoundedReadRefusesLongerValues) {
  std::ofstream(File("path")) << std::string(1 << 20, 'a');
  char text[256];
  EXPECT_FALSE(ReadSetting("Software\\zarfo\\Param\\path", text, sizeof text));
  std::ofstream(File("path"), std::ios::trunc) << std::string(255, 'b') << "\n";
  ASSERT_TRUE(ReadSetting("Software\\zarfo\\Param\\path", text, sizeof text));
  EXPECT_EQ(std::string(text), std::string(255, 'b'));
}

}  // namespace
}  // namespace zf
