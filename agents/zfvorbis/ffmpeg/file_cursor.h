#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_FILE_CURSOR_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_FILE_CURSOR_H_

#include <memory>
#include <string>

#include "agents/zfvorbis/ffmpeg/media_source.h"
#include "platform/input_file.h"

namespace zf {

// The plain file at `path`, opened for every reader of a clip to share.
// Null, with the reason in `why`, when it cannot be opened or is no
// regular file.
std::shared_ptr<const InputFile> OpenSharedFile(const std::string& path, std::string* why);

// A cursor of its own over `file`, at its first byte.
std::unique_ptr<ByteCursor> OpenFileCursor(std::shared_ptr<const InputFile> file);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_FILE_CURSOR_H_
