/*
 * Checks by name alone, creating no file, that device names count as streams despite lower case, a
 * folder, an extension or a trailing space.
 */
#include <gtest/gtest.h>

#include "platform/file_kind.h"

namespace zf {
namespace {

TEST(FileKindTest, DeviceNamesAndTheDeviceSpaceAreStreams) {
  for (const char* path : {"NUL", "nul", "con.mpg", "C:\\films\\COM1", "films/lpt9.vob", "AUX ", "CONOUT$",
                           "\\\\.\\pipe\\film", "\\\\.\\COM3", "//./pipe/film"}) {
    EXPECT_TRUE(IsStreamOrDevice(path)) << path;
  }
  // Near misses: longer names, a two-digit port, and NUL as a folder.
  for (const char* path : {"console.mpg", "COM10", "nul2.vob", "C:\\NUL\\film.mpg", "\\\\?\\C:\\film.mpg"}) {
    EXPECT_FALSE(IsStreamOrDevice(path)) << path;
  }
}

}  // namespace
}  // namespace zf
