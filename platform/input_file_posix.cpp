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
  descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) *why = std::strerror(errno);
  return descriptor >= 0;
}

int InputFile::Read(void* buffer, int bytes) {
  for (;;) {
    const ssize_t got = read(descriptor, buffer, static_cast<size_t>(bytes));
    if (got >= 0 || errno != EINTR) return static_cast<int>(got);
  }
}

int64_t InputFile::Seek(int64_t offset, int whence) { return lseek(descriptor, offset, whence); }

int64_t InputFile::Size() const {
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return status.st_size;
}

}  // namespace zf
