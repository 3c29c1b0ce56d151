/*
 * Ties each library object to a std::unique_ptr whose deleter calls the matching release function,
 * so that an early return or a failed step cannot leak it. A handle can be moved but not copied,
 * and a null one is never passed to its deleter.
 */
#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_HANDLES_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_HANDLES_H_

// The decoding libraries' C headers and owning handles for their objects,
// each freed by the library's own release function.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

#include "agents/zfvorbis/ffmpeg/picture_pool.h"

namespace zf {

struct CodecCloser {
  // Codec contexts go through FreeCodec of the picture pool rather than straight to the library,
  // since OpenCodec may have given them a pool.
  void operator()(AVCodecContext* codec) const { FreeCodec(codec); }
};
struct ParametersFreer {
  // The library wants the address of a pointer, which it sets to null; here that is only the
  // deleter's own parameter.
  void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerFreer {
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};

using CodecHandle = std::unique_ptr<AVCodecContext, CodecCloser>;
using ParametersHandle = std::unique_ptr<AVCodecParameters, ParametersFreer>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFreer>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerHandle = std::unique_ptr<SwsContext, ScalerFreer>;
using ResamplerHandle = std::unique_ptr<SwrContext, ResamplerFreer>;

// The text of a library error code.
inline std::string ErrorText(int code) {
  // av_strerror writes a generic text even for a code it does not know, so the result is readable
  // for any error.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_HANDLES_H_
