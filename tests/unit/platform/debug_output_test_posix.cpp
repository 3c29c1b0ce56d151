/*
 * Exercises where DebugOutput sends its text on POSIX. The fixture clears the installed sink and
 * ZARFO_DEBUG, so each of its tests picks silence, stderr or a file through that variable alone;
 * the last test captures the reports instead, to check the length limit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/debug_output.h"
#include "test_environment.h"

namespace zf {
namespace {

// Runs each test with the system sink and ZARFO_DEBUG as the test sets it,
// and restores both afterwards.
class SystemDebugSink : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the pointer from getenv may not outlive the unsetenv below.
    if (const char* value = std::getenv("ZARFO_DEBUG")) saved = value, had_value = true;
    unsetenv("ZARFO_DEBUG");
    previous_sink = SetDebugSink(nullptr);
  }
  void TearDown() override {
    SetDebugSink(previous_sink);
    if (had_value) {
      setenv("ZARFO_DEBUG", saved.c_str(), 1);
    } else {
      unsetenv("ZARFO_DEBUG");
    }
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string saved;
  bool had_value = false;
  DebugSink previous_sink = nullptr;
};

TEST_F(SystemDebugSink, SilentWhenUnset) {
  ::testing::internal::CaptureStderr();
  DebugOutput("Filter Error: nobody listens");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SystemDebugSink, StderrGetsOneLinePerText) {
  setenv("ZARFO_DEBUG", "stderr", 1);
  ::testing::internal::CaptureStderr();
  DebugOutput("first %d", 1);
  // This text brings its own newline, and the expected output shows that no second one is added.
  DebugOutput("second\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "first 1\nsecond\n");
}

TEST_F(SystemDebugSink, AFilePathIsAppendedTo) {
  const std::string path = ::testing::TempDir() + "zf_debug_output_" + std::to_string(getpid()) + ".log";
  // The sink appends, so a file left under the same process id would spoil the comparison.
  std::remove(path.c_str());
  setenv("ZARFO_DEBUG", path.c_str(), 1);
  DebugOutput("one");
  DebugOutput("two %s", "more");
  EXPECT_EQ(ReadFile(path), "one\ntwo more\n");
  std::remove(path.c_str());
}

TEST(DebugOutputPosix, LongTextIsCutToTheBuffer) {
  test::ReportCapture capture;
  const std::string long_text(3 * DEBUG_TEXT_BYTES, 'x');
  DebugOutput("%s", long_text.c_str());
  ASSERT_EQ(capture.Reports().size(), 1u);
  // One byte of the buffer goes to the terminating NUL, hence one character less than
  // DEBUG_TEXT_BYTES.
  EXPECT_EQ(capture.Reports()[0], std::string(DEBUG_TEXT_BYTES - 1, 'x'));
}

}  // namespace
}  // namespace zf
