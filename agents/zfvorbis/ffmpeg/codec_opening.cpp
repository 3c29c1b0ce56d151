/*
 * Copies the stream's parameters and opens a decoder from the copy through std::async, so the
 * opening does not depend on the caller's stream while that is read on.
 */
#include "agents/zfvorbis/ffmpeg/codec_opening.h"

namespace zf {

CodecOpening::CodecOpening(const AVStream* stream, Threading threading) : parameters(avcodec_parameters_alloc()) {
  if (!parameters || avcodec_parameters_copy(parameters.get(), stream->codecpar) < 0) {
    failure = "out of memory";
    return;
  }
  const AVRational time_base = stream->time_base;
  opened = std::async(std::launch::async, [this, time_base, threading] {
    return OpenCodec(parameters.get(), time_base, threading, &failure);
  });
}

CodecHandle CodecOpening::Take(std::string* why) {
  // After a failed copy nothing was started: the future is not valid, and `failure` already holds
  // the reason.
  CodecHandle codec = opened.valid() ? opened.get() : nullptr;
  if (!codec) *why = failure;
  return codec;
}

}  // namespace zf
