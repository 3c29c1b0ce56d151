/*
 * Makes folders with mkdtemp, which fills in the X's, and runs commands through std::system.
 */
#include "agents/ffmpeg/native_shell.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

namespace zf::test {

std::string NewSharedFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zf-media-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

bool RunNativeShell(const std::string& command, const std::string& log) {
  // The parentheses send the output of every command in a list to the log.
  return std::system(("(" + command + ") >'" + log + "' 2>&1").c_str()) == 0;
}

}  // namespace zf::test
