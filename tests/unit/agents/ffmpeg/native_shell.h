#ifndef ZF_TESTS_UNIT_AGENTS_FFMPEG_NATIVE_SHELL_H_
#define ZF_TESTS_UNIT_AGENTS_FFMPEG_NATIVE_SHELL_H_

// The machine's own tools (ffmpeg, ffprobe), run from a test of the agent:
// natively through the C library's shell; under wine, where the test is a
// Windows program on a Linux machine, through the Linux shell, which wine
// starts as it starts any program.

#include <string>

namespace zf::test {

// A new empty folder that both the machine's tools and the agent reach by
// the same path: under wine a Linux path, which names the same folder on
// the drive that is the root of the file system.
std::string NewSharedFolder();

// Runs the shell command `command` in /bin/sh with its output and errors
// into the file `log`, and waits for it; true when it exits with status 0.
bool RunNativeShell(const std::string& command, const std::string& log);

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AGENTS_FFMPEG_NATIVE_SHELL_H_
