// What counts as a stored file for a path that is opened for reading.

#include "platform/file_kind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zf {
namespace {

TEST(FileKindTest, FilesFoldersAndMissingPathsAreNotStreams) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zf-file-kind";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "film.mpg") << "x";
  EXPECT_FALSE(IsStreamOrDevice((folder / "film.mpg").string()));
  EXPECT_FALSE(IsStreamOrDevice(folder.string()));
  EXPECT_FALSE(IsStreamOrDevice((folder / "no such film.mpg").string()));
  EXPECT_FALSE(IsStreamOrDevice("pattern:bars"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zf
