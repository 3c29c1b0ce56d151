#ifndef ZF_TOOLS_ZFPIPE_Y4M_WRITER_H_
#define ZF_TOOLS_ZFPIPE_Y4M_WRITER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "host/host_api.h"
#include "source/agent_api.h"
#include "tools/zfpipe/output_stream.h"

namespace zf {

// The YUV4MPEG2 stream header of a clip: its size; its rate, exactly (the
// rate the library declares for an index of the frame-rate table as that
// entry's fraction, since the agent places the pictures at it); and, from
// the agent's facts of the source, the field order, the shape of a pixel,
// the siting of the chroma and the range of the levels. Without facts the
// field order and the aspect are written as unknown ("I?", "A0:0").
std::string Y4mHeader(const ConnectInfo& info, const std::optional<SourceFacts>& facts);

// One picture from the three planes aac_transfer describes, each row
// `width` bytes of its plane, rows `pitch` bytes apart in memory.
void WriteY4mFrame(OutputStream* out, const PlaneView views[3]);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_Y4M_WRITER_H_
