#ifndef ZF_TOOLS_ZFPIPE_WAV_HEADER_H_
#define ZF_TOOLS_ZFPIPE_WAV_HEADER_H_

#include <cstdint>
#include <string>

namespace zf {

// The header of a WAV file of 16-bit PCM with `frames` sample frames of
// `channels` samples at `rate` per second, followed directly by the data.
// When a file of `planned_frames` would pass 4 GiB it is an RF64 header (a
// ds64 chunk holds the 64-bit sizes, the 32-bit fields are all ones);
// otherwise a plain RIFF header of 44 bytes. So a header written for the
// planned length can be overwritten by one of the same size for the frames
// actually written.
std::string WavHeader(int32_t channels, int32_t rate, int64_t frames, int64_t planned_frames);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_WAV_HEADER_H_
