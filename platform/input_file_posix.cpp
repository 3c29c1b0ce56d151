/*
 * Serves reads at given offsets from one descriptor, which Open sets and the destructor closes. It
 * is -1 while no file is held, so a failed Open leaves nothing to close.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zf {

InputFile::~InputFile() {
  if (descriptor >= 0) close(descriptor);
}

bool InputFile::Open(const std::string& path, std::string* why) {
  // Without waiting: a FIFO's open would wait for a writer.
  descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat status;
  // Asks the descriptor, not the path, so the file judged is the file later read.
  const bool known = fstat(descriptor, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    *why = !known                    ? std::strerror(errno)
           : S_ISDIR(status.st_mode) ? "it is a folder, not a file"
                                     : "it is not a regular file (a FIFO, socket or device)";
    // Closed only after the reason is taken, as close may change errno.
    close(descriptor);
    descriptor = -1;
    return false;
  }
  return true;
}

int InputFile::ReadAt(int64_t offset, void* buffer, int bytes) const {
  for (;;) {
    const ssize_t got = pread(descriptor, buffer, static_cast<size_t>(bytes), static_cast<off_t>(offset));
    // A read interrupted by a signal is repeated; a short count is returned as it is.
    if (got >= 0 || errno != EINTR) return static_cast<int>(got);
  }
}

int64_t InputFile::Size() const {
  struct stat status;
  return fstat(descriptor, &status) == 0 ? status.st_size : -1;
}

}  // namespace zf
