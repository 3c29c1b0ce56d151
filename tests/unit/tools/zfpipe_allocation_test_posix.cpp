// A whole zfpipe run (its parts, over the real library and agent, as
// zfpipe loads them) with every allocation in turn made to fail: each run
// fails with a message, or raises std::bad_alloc (which zfpipe's main
// turns into "out of memory" and exit 1), or writes exactly what a run
// with memory to spare writes. Natively only: the library there reads the
// settings this test writes below its own settings root.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "agents/agent_settings.h"
#include "failing_allocation.h"
#include "platform/settings_store.h"
#include "tools/zfpipe/conversion_settings.h"
#include "tools/zfpipe/frame_pump.h"
#include "tools/zfpipe/host_library.h"

namespace zf::test {
namespace {

constexpr int64_t MOST_ALLOCATIONS = 100000;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ZfpipeAllocationFailure, EveryRunFailsWithAMessageOrWritesTheSame) {
  AgentSettings settings;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zf-pipe-allocation";
  std::filesystem::create_directories(folder);
  PipeOptions options;
  options.path = "pattern:ramp,size=64x48,rate=8000";
  options.fps = 2;
  options.start = "0";
  options.end = "0.5";
  options.video_output = (folder / "out.y4m").string();
  options.wav_output = (folder / "out.wav").string();
  options.quiet = true;
  std::string error;
  ASSERT_TRUE(WriteConversionSettings(options, &error)) << error;
  const HostLibrary library(HostLibrary::DefaultPath());
  ASSERT_TRUE(library.Ready()) << library.Error();

  {
    SettingsLock lock;
    ASSERT_EQ(PumpFrames(library.Functions(), options, SourceWatch(), &lock, &error), PumpEnd::DONE) << error;
  }
  const std::string want_video = FileBytes(options.video_output);
  const std::string want_audio = FileBytes(options.wav_output);
  ASSERT_FALSE(want_video.empty());

  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, MOST_ALLOCATIONS);
    SCOPED_TRACE(::testing::Message() << "allocation " << n << " fails");
    std::filesystem::remove(options.video_output);
    std::filesystem::remove(options.wav_output);
    error.clear();
    PumpEnd end = PumpEnd::FAILED;
    bool raised = false;
    bool failed = false;
    SettingsLock lock;
    {
      FailingAllocation failing(n);
      try {
        end = PumpFrames(library.Functions(), options, SourceWatch(), &lock, &error);
      } catch (const std::bad_alloc&) {
        raised = true;
      }
      failed = failing.Failed();
    }
    if (raised) continue;
    if (end == PumpEnd::FAILED) {
      EXPECT_TRUE(failed);
      EXPECT_NE(error, "");
      continue;
    }
    ASSERT_EQ(end, PumpEnd::DONE) << error;
    EXPECT_TRUE(FileBytes(options.video_output) == want_video) << "the video differs";
    EXPECT_TRUE(FileBytes(options.wav_output) == want_audio) << "the audio differs";
    if (!failed) break;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zf::test
