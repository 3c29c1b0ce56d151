/*
 * Converts UTF-8 to the ANSI code page by way of UTF-16, measuring each result before filling its
 * buffer.
 */
#include "agents/dvd/host_path.h"

#include <windows.h>

namespace zf::test {

std::string HostPath(const std::string& utf8_path) {
  const int size = static_cast<int>(utf8_path.size());
  const int wide_length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8_path.data(), size, nullptr, 0);
  // Zero means malformed UTF-8 or an empty path, as the call rejects a length of 0.
  if (wide_length <= 0) return "";
  std::wstring wide(static_cast<size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8_path.data(), size, &wide[0], wide_length);
  BOOL lossy = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, nullptr, 0, nullptr, &lossy);
  // The measuring call already sets lossy when it substitutes the default character.
  if (length <= 0 || lossy) return "";
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, &ansi[0], length, nullptr, nullptr);
  return ansi;
}

}  // namespace zf::test
