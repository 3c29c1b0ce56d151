/*
 * Checks how paths are classified and matched where the file system decides and not the spelling,
 * using a real fifo, device nodes, links and a changed current folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/file_kind.h"

namespace zf {
namespace {

TEST(FileKindTest, FifosAndDevicesAreStreams) {
  const std::filesystem::path fifo = std::filesystem::temp_directory_path() / "zf-file-kind.fifo";
  std::filesystem::remove(fifo);
  // mkfifo fails on a path that exists, hence the removal before it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(IsStreamOrDevice(fifo.string()));
  std::filesystem::remove(fifo);
  EXPECT_TRUE(IsStreamOrDevice("/dev/null"));
  EXPECT_TRUE(IsStreamOrDevice("/dev/zero"));
}

// Through a symbolic or a hard link, and from the current folder.
TEST(FileKindTest, SameFileThroughLinks) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zf-same-file-links";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "film.mkv") << "x";
  std::filesystem::create_symlink(folder / "film.mkv", folder / "soft.mkv");
  // A hard link has no target path to follow, so only the identity of the stored file can match it
  // to film.mkv.
  std::filesystem::create_hard_link(folder / "film.mkv", folder / "hard.mkv");
  const std::string film = (folder / "film.mkv").string();
  EXPECT_TRUE(SameFile(film, (folder / "soft.mkv").string()));
  EXPECT_TRUE(SameFile(film, (folder / "hard.mkv").string()));
  const std::filesystem::path before = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back before the folder is
  // removed.
  std::filesystem::current_path(folder);
  EXPECT_TRUE(SameFile("film.mkv", film));
  EXPECT_TRUE(SameFile("new.y4m", (folder / "new.y4m").string()));
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zf
