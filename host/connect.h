#ifndef ZF_HOST_CONNECT_H_
#define ZF_HOST_CONNECT_H_

#include <cstdint>

#include "framework/frame_environment.h"
#include "host/host_api.h"

namespace zf {

// Opens the source the conversion parameters name, with the conversions the
// host needs, into the lowest free slot, fills `info` when it is not null and
// returns the slot index. Raises ClipError with the message for the host on
// every failure; a failed connect leaves every slot as it was and keeps no
// clip it made.
int32_t Connect(FrameEnvironment* env, ConnectInfo* info);

}  // namespace zf

#endif  // ZF_HOST_CONNECT_H_
