/*
 * Converts ANSI text to UTF-8 by way of UTF-16, with an empty result for failure.
 */
#include "platform/path_text.h"

#include <windows.h>

#include "platform/ansi_text_win32.h"

namespace zf {

std::string PathInUtf8(const std::string& path) {
  const std::wstring wide = WidenAnsi(path);
  if (wide.empty()) return std::string();
  // Measures first; as the source length is explicit, no terminator is counted in the result.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], length, nullptr, nullptr);
  return utf8;
}

}  // namespace zf
