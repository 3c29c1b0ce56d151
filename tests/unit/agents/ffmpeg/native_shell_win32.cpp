#include "agents/ffmpeg/native_shell.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zf::test {
namespace {

// How long a command may take before the test gives up on it.
constexpr int MOST_WAIT_MS = 300 * 1000;
constexpr int POLL_MS = 5;

}  // namespace

std::string NewSharedFolder() {
  static int made = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string folder = "/tmp/zf-media-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(made++);
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) return folder;
  }
  return "";
}

bool RunNativeShell(const std::string& command, const std::string& log) {
  // Wine starts a Linux program without a process to wait on or an exit
  // status, so the script leaves its status in a file, renamed into place
  // once complete, and the test waits for that file.
  const std::string script = log + ".sh", status = log + ".status";
  std::error_code ignored;
  std::filesystem::remove(status, ignored);
  {
    std::ofstream out(script, std::ios::binary);
    out << "PATH=/usr/local/bin:/usr/bin:/bin:$PATH\n"
        << "(" << command << ") >'" << log << "' 2>&1\n"
        << "echo $? >'" << status << ".part'\n"
        << "mv '" << status << ".part' '" << status << "'\n";
  }
  std::string command_line = "/bin/sh \"" + script + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA("Z:\\bin\\sh", command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int waited = 0; waited < MOST_WAIT_MS; waited += POLL_MS) {
    std::ifstream in(status);
    int code = -1;
    if (in >> code) {
      std::filesystem::remove(status, ignored);
      std::filesystem::remove(script, ignored);
      return code == 0;
    }
    Sleep(POLL_MS);
  }
  return false;
}

}  // namespace zf::test
