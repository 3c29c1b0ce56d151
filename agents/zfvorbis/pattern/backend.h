#ifndef ZF_AGENTS_ZFVORBIS_PATTERN_BACKEND_H_
#define ZF_AGENTS_ZFVORBIS_PATTERN_BACKEND_H_

#include <cstdint>
#include <memory>
#include <string>

#include "agents/zfvorbis/media_backend.h"
#include "agents/zfvorbis/pattern/path.h"

namespace zf {

// A generated stream: what all patterns share is the format their path asks
// for and the optional end after `frames` pictures.
class PatternBackend : public MediaBackend {
 public:
  StreamFormat Format() const final { return format; }

  // False for an index at or past the end; otherwise draws the picture of
  // that index.
  bool ReadPicture(const PictureRequest& picture, PicturePlanes* planes) final;

  // Square pixels, progressive, limited range; no rate of its own, and an
  // end only where the path gives its frames.
  void Describe(SourceFacts* facts) final;

 protected:
  explicit PatternBackend(const PatternOptions& options);

  // Draws picture `index` (0 or more, before the end) into `planes`.
  virtual void DrawPicture(int64_t index, const PicturePlanes& planes) = 0;

  const StreamFormat format;

 private:
  const int64_t frames;
  const int fps;
};

// Opens the pattern that a "pattern:" path names, or null with the reason
// on DebugOutput.
std::unique_ptr<MediaBackend> OpenPatternBackend(const std::string& path, const OpenRequest& request);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_PATTERN_BACKEND_H_
