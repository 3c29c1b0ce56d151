#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_SOURCE_END_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_SOURCE_END_H_

#include <cstdint>
#include <optional>

#include "agents/zfvorbis/ffmpeg/media_source.h"

extern "C" {
#include <libavutil/avutil.h>
}

namespace zf {

// The time a stream of a media source takes, found from its packets
// rather than from the container's guess of a duration: in ticks of 100 ns
// on the source's clock (the clock its packets are placed on), from the
// first time stamp to the latest time a packet reaches (its time stamp
// plus its duration). A stream without time stamps (a bare elementary
// stream) starts at 0 and lasts its packets at its coded rate.
struct StreamReach {
  int64_t first = 0;
  int64_t end = 0;
};

// The reach of the n-th stream of `type` (as MediaInput::FindStream counts)
// of `source`, read on an input of its own: from a key picture near its
// end, stepping back where nothing can be read there (a file cut short
// whose index names more than it holds), and from the beginning where the
// container cannot seek. None when no packet of it can be read.
std::optional<StreamReach> FindStreamReach(const MediaSource& source, AVMediaType type, int n);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_SOURCE_END_H_
