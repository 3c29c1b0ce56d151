#include "agents/zfvorbis/media_backend.h"

#include "agents/zfvorbis/file_backend.h"
#include "agents/zfvorbis/open_failure.h"
#include "agents/zfvorbis/pattern/backend.h"
#include "agents/zfvorbis/pattern/path.h"

namespace zf {

std::unique_ptr<MediaBackend> OpenBackend(const std::string& path, const OpenRequest& request) {
  if (path.empty()) {
    ReportOpenFailure("no path is set, so there is nothing to deliver");
    return nullptr;
  }
  if (path.rfind(PATTERN_PREFIX, 0) == 0) return OpenPatternBackend(path, request);
  return OpenFileBackend(path, request);
}

}  // namespace zf
