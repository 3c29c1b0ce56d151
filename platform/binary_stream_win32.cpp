#include "platform/binary_stream.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

namespace zf {

void UseBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

// The C runtime reports a pipe without reader as EINVAL, and the system's
// code for it varies (wine's too): a write to a pipe fails for nothing else.
bool WriteFoundReaderGone(std::FILE* stream) {
  if (errno == EPIPE) return true;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_PIPE;
}

bool TruncateStream(std::FILE* stream, int64_t bytes) { return _chsize_s(_fileno(stream), bytes) == 0; }

}  // namespace zf
