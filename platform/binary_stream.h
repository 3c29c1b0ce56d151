#ifndef ZF_PLATFORM_BINARY_STREAM_H_
#define ZF_PLATFORM_BINARY_STREAM_H_

#include <cstdint>
#include <cstdio>

namespace zf {

// Puts an open standard stream into binary mode, so that bytes pass
// unchanged (Windows translates line ends in text mode; POSIX never does).
void UseBinaryMode(std::FILE* stream);

// Right after a failed write to `stream`: true when it failed because the
// reading end had gone (a closed pipe).
bool WriteFoundReaderGone(std::FILE* stream);

// Cuts the file under `stream` (flushed) to its first `bytes` bytes. False
// when it cannot be cut: a pipe or device, or a failure of the system.
bool TruncateStream(std::FILE* stream, int64_t bytes);

}  // namespace zf

#endif  // ZF_PLATFORM_BINARY_STREAM_H_
