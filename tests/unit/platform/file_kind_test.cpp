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
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // checks.
  std::ofstream(folder / "film.mpg") << "x";
  EXPECT_FALSE(IsStreamOrDevice((folder / "film.mpg").string()));
  EXPECT_FALSE(IsStreamOrDevice(folder.string()));
  EXPECT_FALSE(IsStreamOrDevice((folder / "no such film.mpg").string()));
  // No file has this name, so it is answered like a missing path.
  EXPECT_FALSE(IsStreamOrDevice("pattern:bars"));
  std::filesystem::remove_all(folder);
}

TEST(FileKindTest, SameFileByWhatIsStoredOrByItsFullName) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zf-same-file";
  // Clears what an interrupted run may have left, since the later checks need new.y4m and new.wav
  // to be absent.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / "a.mkv") << "a";
  std::ofstream(folder / "b.mkv") << "b";
  const std::string a = (folder / "a.mkv").string();
  // Spells sub/.././a.mkv, which on POSIX resolves only because sub was created above.
  const std::string a_again = (folder / "sub" / ".." / "." / "a.mkv").string();
  EXPECT_TRUE(SameFile(a, a));
  EXPECT_TRUE(SameFile(a, a_again));
  EXPECT_FALSE(SameFile(a, (folder / "b.mkv").string()));
  // Names not made yet: the same once made absolute, or not.
  EXPECT_TRUE(SameFile((folder / "new.y4m").string(), (folder / "sub" / ".." / "new.y4m").string()));
  EXPECT_FALSE(SameFile((folder / "new.y4m").string(), (folder / "new.wav").string()));
  // One file exists and the other does not, so they cannot be the same.
  EXPECT_FALSE(SameFile(a, (folder / "new.y4m").string()));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zf
