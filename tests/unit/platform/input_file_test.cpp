#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST_F(InputFileTest, SeeksReadsAndSizesPast4GiB) {
  // A sparse file: the marker, then zeros up to 5 GiB + 3 bytes.
  const int64_t size = (int64_t{5} << 30) + 3;
  std::error_code error;
  fs::resize_file(path, static_cast<uintmax_t>(size), error);
  if (error) GTEST_SKIP() << "no 5 GiB file here: " << error.message();

  InputFile file;
  std::string why;
  ASSERT_TRUE(file.Open(path.string(), &why)) << why;
  EXPECT_EQ(file.Size(), size);
  EXPECT_EQ(file.Seek(-2, SEEK_END), size - 2);
  char bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(file.Read(bytes, 8), 2);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(file.Read(bytes, 8), 0);
  EXPECT_EQ(file.Seek(0, SEEK_SET), 0);
  ASSERT_EQ(file.Read(bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "MARK");
  EXPECT_EQ(file.Seek(int64_t{1} << 32, SEEK_CUR), (int64_t{1} << 32) + 4);
}

TEST_F(InputFileTest, ReportsWhyAFileCannotBeOpened) {
  InputFile file;
  std::string why;
  EXPECT_FALSE(file.Open((path.parent_path() / "zf_no_such_file").string(), &why));
  EXPECT_EQ(why, std::strerror(ENOENT));
}

TEST_F(InputFileTest, RefusesASeekBeforeTheStart) {
  InputFile file;
  std::string why;
  ASSERT_TRUE(file.Open(path.string(), &why)) << why;
  EXPECT_EQ(file.Seek(-1, SEEK_SET), -1);
  EXPECT_EQ(file.Seek(0, SEEK_CUR), 0);
}

}  // namespace
}  // namespace zf
