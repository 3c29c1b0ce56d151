/*
 * Refuses every path: opening reports the reason through ReportOpenFailure and returns null, while
 * listing only hands its reason back in `text`.
 */
#include "agents/zfvorbis/file_backend.h"

#include "agents/zfvorbis/open_failure.h"

namespace zf {

std::unique_ptr<MediaBackend> OpenFileBackend(const std::string& path, const OpenRequest&) {
  ReportOpenFailure("cannot serve \"%s\": only pattern: paths are served", path.c_str());
  return nullptr;
}

bool ListFile(const std::string& path, std::string* text) {
  *text = "cannot list \"" + path + "\": only pattern: paths are served\n";
  return false;
}

}  // namespace zf
