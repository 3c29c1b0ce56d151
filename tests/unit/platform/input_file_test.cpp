#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zf {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path = fs::temp_directory_path() / (std::string("zf_input_file_") + test->name());
    std::ofstream(path, std::ios::binary) << "MARK";
  }
  void TearDown() override { fs::remove(path); }

  fs::path path;
};

TEST_F(InputFileTest, ReadsAtOffsetsAndSizesPast4GiB) {
  // A sparse file: the marker, then zeros up to 5 GiB + 3 bytes.
  const int64_t size = (int64_t{5} << 30) + 3;
  std::error_code error;
  fs::resize_file(path, static_cast<uintmax_t>(size), error);
  if (error) GTEST_SKIP() << "no 5 GiB file here: " << error.message();

  InputFile file;
  std::string why;
  ASSERT_TRUE(file.Open(path.string(), &why)) << why;
  EXPECT_EQ(file.Size(), size);
  char bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(file.ReadAt(size - 2, bytes, 8), 2);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(file.ReadAt(size, bytes, 8), 0);
  ASSERT_EQ(file.ReadAt(0, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "MARK");
  bytes[0] = 1;
  ASSERT_EQ(file.ReadAt((int64_t{1} << 32) + 1, bytes, 1), 1);
  EXPECT_EQ(bytes[0], 0);
}

TEST_F(InputFileTest, ReportsWhyAFileCannotBeOpened) {
  InputFile file;
  std::string why;
  EXPECT_FALSE(file.Open((path.parent_path() / "zf_no_such_file").string(), &why));
  EXPECT_EQ(why, std::strerror(ENOENT));
  EXPECT_FALSE(file.Open(path.parent_path().string(), &why));
  EXPECT_EQ(why, "it is a folder, not a file");
}

#ifndef _WIN32
// A FIFO without a writer would hold an open that waits for one.
TEST_F(InputFileTest, RefusesAFifoWithoutWaiting) {
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
  InputFile file;
  std::string why;
  EXPECT_FALSE(file.Open(path.string(), &why));
  EXPECT_EQ(why, "it is not a regular file (a FIFO, socket or device)");
}
#endif

// The file opened is read, whatever is renamed over its path or whether
// the path is removed.
TEST_F(InputFileTest, ReadsTheFileItOpened) {
  InputFile file;
  std::string why;
  ASSERT_TRUE(file.Open(path.string(), &why)) << why;
  const fs::path other = path.string() + ".other";
  std::ofstream(other, std::ios::binary) << "OTHER";
  std::error_code error;
  fs::rename(other, path, error);
  if (error) {
    fs::remove(other);  // a system that keeps an open file's name
  }
  char bytes[4] = {};
  ASSERT_EQ(file.ReadAt(0, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "MARK");
  fs::remove(path, error);
  ASSERT_EQ(file.ReadAt(0, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "MARK");
}

}  // namespace
}  // namespace zf
