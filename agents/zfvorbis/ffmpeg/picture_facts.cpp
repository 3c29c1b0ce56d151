/*
 * Turns what the first decoded frame and its stream say of the pictures into the numbers of
 * `SourceFacts`. TraitsOf gathers the raw traits, taking the stream's pixel shape only where the
 * frame has none, and DescribePictures translates them. SetPixelShape writes the same aspect
 * fields from a display shape, so a later call of either replaces the earlier aspect.
 */
#include "agents/zfvorbis/ffmpeg/picture_facts.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zf {
namespace {

void SetAspect(AVRational aspect, SourceFacts* facts) {
  int num = 0;
  int den = 0;
  // An unknown ratio such as 0:1 leaves both at zero, so the facts say 0:0.
  if (aspect.num > 0 && aspect.den > 0) av_reduce(&num, &den, aspect.num, aspect.den, INT32_MAX);
  facts->aspect_num = num;
  facts->aspect_den = num > 0 ? den : 0;
}

// Whether the scaler takes the picture's levels as they are: a YUV format
// whose name does not already say full range. Those it converts (RGB, the
// full-range "J" formats) come out in limited range.
bool LevelsKept(AVPixelFormat format) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
  if (!descriptor || (descriptor->flags & AV_PIX_FMT_FLAG_RGB)) return false;
  switch (format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
      return false;
    default:
      return true;
  }
}

}  // namespace

PictureTraits TraitsOf(const AVFrame& first, const AVStream& stream) {
  PictureTraits traits;
  traits.pixel_shape = first.sample_aspect_ratio.num > 0 ? first.sample_aspect_ratio : stream.sample_aspect_ratio;
  traits.interlaced = first.interlaced_frame != 0;
  traits.top_field_first = first.top_field_first != 0;
  traits.siting = first.chroma_location;
  traits.range = first.color_range;
  traits.format = static_cast<AVPixelFormat>(first.format);
  traits.rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  return traits;
}

void DescribePictures(const PictureTraits& traits, SourceFacts* facts) {
  SetAspect(traits.pixel_shape, facts);
  facts->field_order = !traits.interlaced       ? FIELDS_PROGRESSIVE
                       : traits.top_field_first ? FIELDS_TOP_FIRST
                                                : FIELDS_BOTTOM_FIRST;
  switch (traits.siting) {
    case AVCHROMA_LOC_LEFT:
      facts->chroma_siting = CHROMA_LEFT;
      break;
    case AVCHROMA_LOC_TOPLEFT:
      facts->chroma_siting = CHROMA_TOP_LEFT;
      break;
    default:
      // Other sitings, unspecified included, are served as centre.
      facts->chroma_siting = CHROMA_CENTRE;
      break;
  }
  // Has to hold after PictureWriter too: a JPEG-range YUV420P frame gives 1, a YUVJ420P one 0.
  facts->full_range = traits.range == AVCOL_RANGE_JPEG && LevelsKept(traits.format) ? 1 : 0;
  // An unknown rate leaves these fields as the caller had them.
  if (traits.rate.num > 0 && traits.rate.den > 0) {
    facts->rate_num = traits.rate.num;
    facts->rate_den = traits.rate.den;
  }
}

void SetPixelShape(AVRational display, int width, int height, SourceFacts* facts) {
  if (width <= 0 || height <= 0) return;
  // 16:9 at 720 x 576 gives 9216:6480, which reduces to 64:45.
  SetAspect({display.num * height, display.den * width}, facts);
}

}  // namespace zf
