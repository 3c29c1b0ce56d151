#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_FACTS_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_FACTS_H_

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "source/agent_api.h"

namespace zf {

// What the first decoded picture of a stream tells of all the pictures
// served from it, and the stream's own rate.
struct PictureTraits {
  AVRational pixel_shape = {0, 1};  // 0:1 unknown
  bool interlaced = false;
  bool top_field_first = false;
  AVChromaLocation siting = AVCHROMA_LOC_UNSPECIFIED;
  AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
  AVPixelFormat format = AV_PIX_FMT_NONE;
  AVRational rate = {0, 1};  // 0:1 unknown
};

PictureTraits TraitsOf(const AVFrame& first, const AVStream& stream);

// The pictures' facts as the agent serves them: the shape of a pixel, the
// order of the fields, where the chroma sits, the range of the levels as
// PictureWriter leaves them (a conversion by the scaler gives limited
// range), and the stream's own rate. Fills those fields of `facts` and
// leaves the others.
void DescribePictures(const PictureTraits& traits, SourceFacts* facts);

// The shape of a pixel of a `width` x `height` picture shown at the display
// aspect `display` (4:3, 16:9), in lowest terms; into `facts`.
void SetPixelShape(AVRational display, int width, int height, SourceFacts* facts);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_FACTS_H_
