#include "agents/zfvorbis/ffmpeg/picture.h"

#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
}

#include "platform/debug_output.h"

namespace zf {
namespace {

// Row and buffer alignment of the scaler's output: enough for its widest
// vector stores.
constexpr int SCALED_ALIGNMENT = 64;

void CopyPlane(const uint8_t* src, int src_pitch, uint8_t* dst, int width, int height) {
  for (int y = 0; y < height; ++y) {
    std::memcpy(dst + static_cast<size_t>(y) * width, src + static_cast<ptrdiff_t>(y) * src_pitch, width);
  }
}

}  // namespace

PictureWriter::~PictureWriter() { av_freep(&scaled.data[0]); }

bool PictureWriter::Share(const AVFrame* frame, PicturePlanes* planes) const {
  if (frame->format != AV_PIX_FMT_YUV420P || frame->width != width || (frame->height & ~1) != height ||
      frame->linesize[0] != width || frame->linesize[1] != width / 2 || frame->linesize[2] != width / 2) {
    return false;
  }
  *planes = {frame->data[0], frame->data[1], frame->data[2]};
  return true;
}

bool PictureWriter::Write(const AVFrame* frame, const PicturePlanes& planes) {
  const bool same_size = (frame->width & ~1) == width && (frame->height & ~1) == height;
  if (same_size && frame->format == AV_PIX_FMT_YUV420P) {
    CopyPlane(frame->data[0], frame->linesize[0], planes.y, width, height);
    CopyPlane(frame->data[1], frame->linesize[1], planes.u, width / 2, height / 2);
    CopyPlane(frame->data[2], frame->linesize[2], planes.v, width / 2, height / 2);
    return true;
  }
  // Converting at the output size takes the picture without its odd last
  // column and row; any other size is scaled.
  const int source_width = same_size ? width : frame->width;
  const int source_height = same_size ? height : frame->height;
  scaler.reset(sws_getCachedContext(scaler.release(), source_width, source_height,
                                    static_cast<AVPixelFormat>(frame->format), width, height, AV_PIX_FMT_YUV420P,
                                    SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!scaler) {
    if (!scaler_failed) {
      DebugOutput("zfVorbis: cannot convert %dx%d pictures of format %s\n", frame->width, frame->height,
                  av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format)));
    }
    scaler_failed = true;
    return false;
  }
  // The scaler writes whole vectors past the end of short rows: it gets
  // rows and a buffer padded as the libraries lay them out, and the picture
  // is copied from there.
  if (!scaled.data[0] && av_image_alloc(scaled.data, scaled.linesize, width, height, AV_PIX_FMT_YUV420P,
                                        SCALED_ALIGNMENT) < 0) {
    DebugOutput("zfVorbis: no memory to convert %dx%d pictures\n", width, height);
    return false;
  }
  sws_scale(scaler.get(), frame->data, frame->linesize, 0, source_height, scaled.data, scaled.linesize);
  CopyPlane(scaled.data[0], scaled.linesize[0], planes.y, width, height);
  CopyPlane(scaled.data[1], scaled.linesize[1], planes.u, width / 2, height / 2);
  CopyPlane(scaled.data[2], scaled.linesize[2], planes.v, width / 2, height / 2);
  return true;
}

}  // namespace zf
