#include "platform/input_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/ansi_text_win32.h"

namespace zf {

InputFile::~InputFile() {
  if (descriptor >= 0) _close(descriptor);
}

bool InputFile::Open(const std::string& path, std::string* why) {
  descriptor = _wopen(WidenAnsi(path).c_str(), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) *why = std::strerror(errno);
  return descriptor >= 0;
}

int InputFile::Read(void* buffer, int bytes) { return _read(descriptor, buffer, static_cast<unsigned>(bytes)); }

int64_t InputFile::Seek(int64_t offset, int whence) { return _lseeki64(descriptor, offset, whence); }

int64_t InputFile::Size() const {
  struct _stati64 status;
  if (_fstati64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return status.st_size;
}

}  // namespace zf
