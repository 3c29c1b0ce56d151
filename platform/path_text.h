#ifndef ZF_PLATFORM_PATH_TEXT_H_
#define ZF_PLATFORM_PATH_TEXT_H_

#include <string>

namespace zf {

// A path as the settings store holds it (text in the system's ANSI code
// page on Windows, bytes as they are elsewhere) in UTF-8, for libraries that
// take their paths so: converted on Windows, unchanged elsewhere. Empty when
// the conversion fails.
std::string PathInUtf8(const std::string& path);

}  // namespace zf

#endif  // ZF_PLATFORM_PATH_TEXT_H_
