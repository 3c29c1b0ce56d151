#ifndef ZF_PLATFORM_BINARY_STREAM_H_
#define ZF_PLATFORM_BINARY_STREAM_H_

#include <cstdio>

namespace zf {

// Puts an open standard stream into binary mode, so that bytes pass
// unchanged (Windows translates line ends in text mode; POSIX never does).
void UseBinaryMode(std::FILE* stream);

}  // namespace zf

#endif  // ZF_PLATFORM_BINARY_STREAM_H_
