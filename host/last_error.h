#ifndef ZF_HOST_LAST_ERROR_H_
#define ZF_HOST_LAST_ERROR_H_

#include <cstdint>

namespace zf {

// The text of the last failure at the host interface: a zero-terminated
// text of at most LAST_ERROR_BYTES - 1 characters, empty at load.
inline constexpr int32_t LAST_ERROR_BYTES = 1024;

class LastError {
 public:
  // Stores the first LAST_ERROR_BYTES - 1 characters of `message`; null
  // stores the empty text.
  void Set(const char* message);
  void Clear() { text[0] = '\0'; }
  const char* Text() const { return text; }

  // Copies at most size - 1 characters into `buffer`, fills the rest of its
  // first size - 1 bytes with zeros and terminates it; returns the length of
  // the text copied. With size below 1 or no buffer nothing is written and
  // the result is 0.
  int32_t CopyTo(char* buffer, int32_t size) const;

 private:
  char text[LAST_ERROR_BYTES] = {};
};

// The one last-error text of the library.
extern LastError last_error;

}  // namespace zf

#endif  // ZF_HOST_LAST_ERROR_H_
