#include "agents/zfvorbis/file_backend.h"

#include "platform/debug_output.h"

namespace zf {

std::unique_ptr<MediaBackend> OpenFileBackend(const std::string& path, const OpenRequest&) {
  DebugOutput("zfVorbis: cannot serve \"%s\": only pattern: paths are served\n", path.c_str());
  return nullptr;
}

}  // namespace zf
