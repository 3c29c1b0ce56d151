#ifndef ZF_PLATFORM_ANSI_TEXT_WIN32_H_
#define ZF_PLATFORM_ANSI_TEXT_WIN32_H_

#include <string>

namespace zf {

// `text` in the system's ANSI code page widened as the system's own ANSI
// calls widen it; empty when it cannot be.
std::wstring WidenAnsi(const std::string& text);

}  // namespace zf

#endif  // ZF_PLATFORM_ANSI_TEXT_WIN32_H_
