#ifndef ZF_AGENTS_ZFVORBIS_FILE_BACKEND_H_
#define ZF_AGENTS_ZFVORBIS_FILE_BACKEND_H_

#include <memory>
#include <string>

#include "agents/zfvorbis/media_backend.h"

namespace zf {

// Opens the media file at `path` (any path that is not a pattern). Null,
// with the reason on the debug output, when it cannot be served: on Linux
// when the file cannot be opened or decoded, on Windows always, since only
// patterns are served there.
std::unique_ptr<MediaBackend> OpenFileBackend(const std::string& path, const OpenRequest& request);

// What the file or disc at `path` holds, as a user picks from it: true with
// the description in `text`; false with the reason there when it cannot be
// opened (on Windows always, as for OpenFileBackend).
bool ListFile(const std::string& path, std::string* text);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FILE_BACKEND_H_
