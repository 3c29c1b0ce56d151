#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_CODEC_OPENING_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_CODEC_OPENING_H_

#include <future>
#include <string>

#include "agents/zfvorbis/ffmpeg/decoder.h"
#include "agents/zfvorbis/ffmpeg/handles.h"

namespace zf {

// A decoder opened on a thread of its own while the caller reads on: for
// the stream as its parameters are when the opening starts.
class CodecOpening {
 public:
  // Starts opening the decoder for `stream` with `threading` (as
  // OpenCodec).
  CodecOpening(const AVStream* stream, Threading threading);
  CodecOpening(const CodecOpening&) = delete;
  CodecOpening& operator=(const CodecOpening&) = delete;

  // Waits for the decoder; null, with the reason in `why`, when it cannot
  // be opened. Once only.
  CodecHandle Take(std::string* why);

 private:
  ParametersHandle parameters;  // what the decoder is opened for
  std::string failure;
  std::future<CodecHandle> opened;  // last: its end waits for the opening
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_CODEC_OPENING_H_
