/*
 * Sorts a path into pattern, media or nothing servable, writing `why` only for the last.
 */
#include "agents/zfvorbis/source_choice.h"

#include "agents/zfvorbis/pattern/path.h"
#include "platform/processor_features.h"

namespace zf {

SourceKind ChooseSource(const std::string& path, bool sse2, std::string* why) {
  if (path.empty()) {
    *why = "no path is set, so there is nothing to deliver";
    return SourceKind::kNone;
  }
  // Matches the prefix at position 0 only, and before the SSE2 test, so that patterns play without
  // SSE2. The match is case-sensitive.
  if (path.rfind(PATTERN_PREFIX, 0) == 0) return SourceKind::kPattern;
  if (MEDIA_NEEDS_SSE2 && !sse2) {
    *why = "media files and discs are decoded only on a processor with SSE2, which this one lacks "
           "(pattern: paths play on any processor)";
    return SourceKind::kNone;
  }
  return SourceKind::kMedia;
}

SourceKind ChooseSource(const std::string& path, std::string* why) { return ChooseSource(path, Processor().sse2, why); }

}  // namespace zf
