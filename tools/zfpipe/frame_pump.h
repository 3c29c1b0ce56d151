#ifndef ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_
#define ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/settings_store.h"
#include "source/agent_api.h"
#include "tools/zfpipe/host_library.h"
#include "tools/zfpipe/pipe_options.h"

namespace zf {

// How a run ended.
enum class PumpEnd {
  DONE,     // every frame and its audio written
  FAILED,   // a call, an output or a write failed
  STOPPED,  // a stop was asked for (StopRequested)
};

// What zfpipe knows of the source beside the clip.
struct SourceWatch {
  std::optional<SourceFacts> facts;                   // the agent's, for the y4m header
  std::optional<int64_t> source_end;                  // ticks from the span's start to the source's end
  std::function<std::optional<int64_t>()> stream_end;  // where the open stream ended (AgentExtras::StreamEnd)
};

// Connects through `host` (the parameters already written), lets go of
// `settings_lock` once the connect has returned, pulls every frame and,
// after each, the audio that belongs to it, writes them to the outputs of
// `options`, and disconnects. Frames are asked for only when video is
// written. A clip without audio is written without its WAV (said on
// stderr) when video is written too. A run that does not get through ends
// its outputs after the last frame written whole: a y4m file holds whole
// frames, and a WAV file's header gives the sample frames it holds, where
// the files allow it (a pipe keeps what it was sent). Frames are checked
// for a stop request between them. FAILED or STOPPED come with the reason
// in `error` (the library's last-error text where a call failed) and, once
// the output has begun, how many frames were written.
//
// The y4m header carries `watch.facts`. A span that runs past the source's
// end is said (EndNotice) before the first frame where `watch.source_end`
// tells it, and during the run where the stream's end comes earlier; with
// options.stop_at_end the run ends there, DONE, without the frames past it.
PumpEnd PumpFrames(const HostFunctions& host, const PipeOptions& options, const SourceWatch& watch,
                   SettingsLock* settings_lock, std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_
