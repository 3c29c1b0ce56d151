/*
 * Turns a pattern path into a generated stream and holds what the patterns share.
 * OpenPatternBackend parses the path and picks the subclass; ReadPicture then checks the index
 * against the optional end before the subclass draws.
 */
#include "agents/zfvorbis/pattern/backend.h"

#include "agents/zfvorbis/pattern/bars.h"
#include "agents/zfvorbis/pattern/ramp.h"
#include "agents/zfvorbis/open_failure.h"

namespace zf {

PatternBackend::PatternBackend(const PatternOptions& options)
    : format{options.width, options.height, options.audio_rate}, frames(options.frames), fps(options.fps) {}

bool PatternBackend::ReadPicture(const PictureRequest& picture, PicturePlanes* planes) {
  const int64_t index = picture.index;
  // A negative `frames` means no end, so only a count of 0 or more limits the index: with 100,
  // index 99 is drawn and 100 refused.
  if (index < 0 || (frames >= 0 && index >= frames)) return false;
  if (format.width > 0) DrawPicture(index, *planes);  // 0x0: sound only
  return true;
}

void PatternBackend::Describe(SourceFacts* facts) {
  // The base fills the facts first, so that the values set below stand.
  MediaBackend::Describe(facts);
  if (format.width > 0) {
    facts->aspect_num = 1;
    facts->aspect_den = 1;
    facts->field_order = FIELDS_PROGRESSIVE;
  }
  if (frames >= 0) facts->end_ticks = frames * FrameTicks(fps);
}

std::unique_ptr<MediaBackend> OpenPatternBackend(const std::string& path, const OpenRequest& request) {
  PatternOptions options;
  std::string why;
  if (!ParsePatternPath(path, request, &options, &why)) {
    ReportOpenFailure("cannot serve \"%s\": %s", path.c_str(), why.c_str());
    return nullptr;
  }
  if (options.name == "ramp") return std::make_unique<RampPattern>(options);
  if (options.name == "bars") return std::make_unique<BarsPattern>(options);
  ReportOpenFailure("cannot serve \"%s\": no pattern named \"%s\" (ramp or bars)", path.c_str(), options.name.c_str());
  return nullptr;
}

}  // namespace zf
