#ifndef ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_
#define ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_

#include <string>

#include "platform/settings_store.h"
#include "tools/zfpipe/host_library.h"
#include "tools/zfpipe/pipe_options.h"

namespace zf {

// Connects through `host` (the parameters already written), lets go of
// `settings_lock` once the connect has returned, pulls every frame and,
// after each, the audio that belongs to it, writes them to the outputs of
// `options`, and disconnects. Frames are asked for only when video is
// written. A clip without audio is written without its WAV (said on
// stderr) when video is written too. False, with the reason in `error` (the
// library's last-error text where a call failed).
bool PumpFrames(const HostFunctions& host, const PipeOptions& options, SettingsLock* settings_lock, std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_
