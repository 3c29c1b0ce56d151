/*
 * Gives the default description: size and audio rate come from the subclass's Format(), and the
 * other fields set here get fixed values meaning unknown.
 */
#include "agents/zfvorbis/media_backend.h"

namespace zf {

void MediaBackend::Describe(SourceFacts* facts) {
  const StreamFormat format = Format();
  facts->width = format.width;
  facts->height = format.height;
  facts->audio_rate = format.audio_rate;
  facts->aspect_num = 0;
  facts->aspect_den = 0;
  facts->field_order = FIELDS_UNKNOWN;
  facts->chroma_siting = CHROMA_CENTRE;
  facts->full_range = 0;
  facts->rate_num = 0;
  facts->rate_den = 0;
  facts->end_ticks = -1;
}

}  // namespace zf
