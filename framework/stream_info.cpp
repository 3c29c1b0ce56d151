/*
 * Derives byte sizes from the format codes by exact match, so a code with one bit more or less
 * falls to the default and yields 0.
 */
#include "framework/stream_info.h"

namespace zf {

int32_t StreamInfo::RowBytes() const {
  int32_t bits_per_pixel = 0;
  switch (pixel_type) {
    case PIXEL_YV12:
    case PIXEL_I420:
      bits_per_pixel = 12;
      break;
    case PIXEL_RGB24:
      bits_per_pixel = 24;
      break;
    case PIXEL_RGB32:
      bits_per_pixel = 32;
      break;
    case PIXEL_YUY2:
      bits_per_pixel = 16;
      break;
    default:
      break;
  }
  // The shift drops the planar formats' 12 bits to 1 byte, the luma share: width 640 gives 640 for
  // YV12 and 1280 for YUY2.
  return (bits_per_pixel >> 3) * width;
}

int32_t StreamInfo::BytesPerSample() const {
  switch (sample_type) {
    case SAMPLE_U8:
      return 1;
    case SAMPLE_S16:
      return 2;
    case SAMPLE_S24:
      return 3;
    case SAMPLE_S32:
    case SAMPLE_F32:
      return 4;
    default:
      return 0;
  }
}

}  // namespace zf
