#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/file_kind.h"

namespace zf {
namespace {

TEST(FileKindTest, FifosAndDevicesAreStreams) {
  const std::filesystem::path fifo = std::filesystem::temp_directory_path() / "zf-file-kind.fifo";
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(IsStreamOrDevice(fifo.string()));
  std::filesystem::remove(fifo);
  EXPECT_TRUE(IsStreamOrDevice("/dev/null"));
  EXPECT_TRUE(IsStreamOrDevice("/dev/zero"));
}

}  // namespace
}  // namespace zf
