#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_FILE_CURSOR_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_FILE_CURSOR_H_

#include <cstdint>
#include <memory>
#include <string>

#include "agents/zfvorbis/ffmpeg/media_source.h"

namespace zf {

// A cursor over the plain file at `path`, at its first byte, with the
// file's length in `size` (-1 when the system cannot tell). Null, with the
// system's reason in `why`, when the file cannot be opened.
std::unique_ptr<ByteCursor> OpenFileCursor(const std::string& path, int64_t* size, std::string* why);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_FILE_CURSOR_H_
