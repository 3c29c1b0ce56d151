// zfpipe: the frame server's command-line host. Writes the conversion
// parameters, loads the library as a media converter does, and writes what
// it pulls as YUV4MPEG2 video and WAV audio.

#include <cstdio>
#include <new>
#include <string>

#include "platform/file_kind.h"
#include "platform/settings_store.h"
#include "platform/stop_request.h"
#include "tools/zfpipe/agent_extras.h"
#include "tools/zfpipe/conversion_settings.h"
#include "tools/zfpipe/frame_pump.h"
#include "tools/zfpipe/host_library.h"
#include "tools/zfpipe/output_check.h"
#include "tools/zfpipe/pipe_options.h"
#include "tools/zfpipe/source_listing.h"
#include "tools/zfpipe/span_choice.h"

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_STOPPED = 130;  // as a shell reports a run ended by Ctrl+C

int Fail(const std::string& reason, int status) {
  std::fprintf(stderr, "zfpipe: %s\n", reason.c_str());
  return status;
}

int Run(int argc, char** argv) {
  zf::PipeOptions options;
  std::string error;
  if (!zf::ParsePipeOptions(argc, argv, &options, &error)) {
    return Fail(error + " (zfpipe --help lists the options)", EXIT_USAGE);
  }
  if (options.help) {
    std::fputs(zf::PIPE_USAGE, stdout);
    return 0;
  }
  // The agent would wait on a FIFO for a writer, and cannot seek a device.
  if (zf::IsStreamOrDevice(options.path)) {
    return Fail("--path " + options.path + " is a FIFO or a device, not a file", EXIT_USAGE);
  }
  const std::string library_path = options.library.empty() ? zf::HostLibrary::DefaultPath() : options.library;
  if (options.list) return zf::PrintListing(library_path, options, &error) ? 0 : Fail(error, EXIT_FAILED);
  if (!zf::CheckOutputs(options, &error)) return Fail(error, EXIT_USAGE);
  // The agent the library loads, loaded first: what it tells of the source
  // fills in the span and labels the output.
  const zf::AgentExtras agent(library_path);
  zf::SourceWatch watch;
  watch.facts = agent.Describe(options.path, options.title, options.title_set, options.audio, options.subtitle,
                               zf::FrameRateIndex(options.fps));
  watch.stream_end = [&agent] { return agent.StreamEnd(); };
  zf::SpanChoice span;
  if (!zf::ChooseSpan(watch.facts, &options, &span, &error)) return Fail(error, EXIT_USAGE);
  watch.source_end = span.source_end;
  for (const std::string& notice : span.notices) std::fprintf(stderr, "zfpipe: %s\n", notice.c_str());
  // Another host sharing the store must not write its parameters between
  // ours and the connect that reads them.
  zf::SettingsLock settings_lock;
  if (!settings_lock.Held()) return Fail(settings_lock.Error(), EXIT_FAILED);
  if (!zf::WriteConversionSettings(options, &error)) return Fail(error, EXIT_FAILED);
  const zf::HostLibrary library(library_path);
  if (!library.Ready()) return Fail(library.Error(), EXIT_FAILED);
  zf::WatchStopRequests();
  switch (zf::PumpFrames(library.Functions(), options, watch, &settings_lock, &error)) {
    case zf::PumpEnd::DONE:
      return 0;
    case zf::PumpEnd::STOPPED:
      return Fail(error, EXIT_STOPPED);
    case zf::PumpEnd::FAILED:
      break;
  }
  return Fail(error, EXIT_FAILED);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("zfpipe: out of memory\n", stderr);
    return EXIT_FAILED;
  }
}
