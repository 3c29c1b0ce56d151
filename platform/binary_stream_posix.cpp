/*
 * Works through errno and the descriptor beneath the stream.
 */
#include "platform/binary_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

namespace zf {

void UseBinaryMode(std::FILE*) {}

bool WriteFoundReaderGone(std::FILE*) { return errno == EPIPE; }

bool TruncateStream(std::FILE* stream, int64_t bytes) {
  const int fd = fileno(stream);
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // ftruncate leaves the file offset where it was, even when that is now past the end.
  return ftruncate(fd, static_cast<off_t>(bytes)) == 0;
}

}  // namespace zf
