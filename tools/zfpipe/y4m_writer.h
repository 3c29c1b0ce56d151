#ifndef ZF_TOOLS_ZFPIPE_Y4M_WRITER_H_
#define ZF_TOOLS_ZFPIPE_Y4M_WRITER_H_

#include <cstdint>

#include "host/host_api.h"
#include "tools/zfpipe/output_stream.h"

namespace zf {

// YUV4MPEG2 video: a stream header with size, exact rate, progressive
// scan and 4:2:0 chroma, then one FRAME per picture.
void WriteY4mHeader(OutputStream* out, int32_t width, int32_t height, uint32_t rate_num, uint32_t rate_den);

// One picture from the three planes aac_transfer describes, each row
// `width` bytes of its plane, rows `pitch` bytes apart in memory.
void WriteY4mFrame(OutputStream* out, const PlaneView views[3]);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_Y4M_WRITER_H_
