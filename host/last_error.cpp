/*
 * Holds one failure text in a fixed buffer, cut to fit both when stored and when copied out.
 */
#include "host/last_error.h"

#include <cstring>

namespace zf {

LastError last_error;

void LastError::Set(const char* message) {
  size_t length = 0;
  if (message) {
    while (length < LAST_ERROR_BYTES - 1 && message[length] != '\0') ++length;
    std::memcpy(text, message, length);
  }
  text[length] = '\0';
}

int32_t LastError::CopyTo(char* buffer, int32_t size) const {
  if (!buffer || size < 1) return 0;
  // A size of 1 copies no characters and leaves just the terminator.
  std::strncpy(buffer, text, static_cast<size_t>(size) - 1);
  buffer[size - 1] = '\0';
  return static_cast<int32_t>(std::strlen(buffer));
}

}  // namespace zf
