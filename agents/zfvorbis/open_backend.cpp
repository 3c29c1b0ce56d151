/*
 * Routes a path to the opener of the kind ChooseSource finds and returns its result unchanged,
 * null included; only a path of no kind is reported here.
 */
#include "agents/zfvorbis/media_backend.h"

#include "agents/zfvorbis/file_backend.h"
#include "agents/zfvorbis/open_failure.h"
#include "agents/zfvorbis/pattern/backend.h"
#include "agents/zfvorbis/source_choice.h"

namespace zf {

std::unique_ptr<MediaBackend> OpenBackend(const std::string& path, const OpenRequest& request) {
  std::string why;
  switch (ChooseSource(path, &why)) {
    case SourceKind::kPattern:
      return OpenPatternBackend(path, request);
    case SourceKind::kMedia:
      return OpenFileBackend(path, request);
    case SourceKind::kNone:
      break;
  }
  // An empty path leaves nothing to quote, so the reason stands alone.
  if (path.empty()) {
    ReportOpenFailure("%s", why.c_str());
  } else {
    ReportOpenFailure("cannot serve \"%s\": %s", path.c_str(), why.c_str());
  }
  return nullptr;
}

}  // namespace zf
