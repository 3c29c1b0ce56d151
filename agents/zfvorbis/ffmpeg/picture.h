#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_H_

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/media_backend.h"

namespace zf {

// Puts decoded pictures into the agent's planes at the stream's output size
// (even on both sides). 8-bit 4:2:0 pictures are copied, without their last
// column or row where the decoded size is odd; every other pixel format is
// converted. A picture whose size differs from the stream's (a size change
// within the file) is scaled to it.
class PictureWriter {
 public:
  PictureWriter(int width, int height) : width(width), height(height) {}
  ~PictureWriter();
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // False, with the reason on the debug output, when the picture cannot be
  // converted; `planes` may then hold anything.
  bool Write(const AVFrame* frame, const PicturePlanes& planes);

  // Where `frame` is 8-bit 4:2:0 at the output size in rows without
  // padding, as the agent's planes are laid out: points `planes` at the
  // frame's own, which hold what Write would copy, and is true.
  bool Share(const AVFrame* frame, PicturePlanes* planes) const;

 private:
  const int width;
  const int height;
  ScalerHandle scaler;  // kept from picture to picture
  bool scaler_failed = false;
  // Converted pictures, in rows padded for the scaler; allocated at the
  // first conversion.
  struct {
    uint8_t* data[4] = {};
    int linesize[4] = {};
  } scaled;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_H_
