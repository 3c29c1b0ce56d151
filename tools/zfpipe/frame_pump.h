#ifndef ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_
#define ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_

#include <string>

#include "tools/zfpipe/host_library.h"
#include "tools/zfpipe/pipe_options.h"

namespace zf {

// Connects through `host` (the parameters already written), pulls every
// frame and, after each, the audio that belongs to it, writes them to the
// outputs of `options`, and disconnects. False, with the reason in `error`
// (the library's last-error text where a call failed).
bool PumpFrames(const HostFunctions& host, const PipeOptions& options, std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_FRAME_PUMP_H_
