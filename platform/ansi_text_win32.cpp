/*
 * Widens in two passes: one call measures, the next fills a string of exactly that size.
 */
#include "platform/ansi_text_win32.h"

#include <windows.h>

namespace zf {

std::wstring WidenAnsi(const std::string& text) {
  // MultiByteToWideChar treats a zero length as an error.
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

}  // namespace zf
