#include "platform/binary_stream.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

namespace zf {

void UseBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

// The C runtime reports a pipe without reader as EINVAL; the system's own
// code says what happened.
bool WriteFoundReaderGone() {
  const DWORD code = GetLastError();
  return errno == EPIPE || code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED;
}

bool TruncateStream(std::FILE* stream, int64_t bytes) { return _chsize_s(_fileno(stream), bytes) == 0; }

}  // namespace zf
