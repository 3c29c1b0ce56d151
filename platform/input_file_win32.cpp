#include "platform/input_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/ansi_text_win32.h"
#include "platform/file_kind.h"

namespace zf {

InputFile::~InputFile() {
  if (descriptor >= 0) _close(descriptor);
}

bool InputFile::Open(const std::string& path, std::string* why) {
  // Pipes and devices are told by their names: opening one may wait.
  if (IsStreamOrDevice(path)) {
    *why = "it is not a regular file (a pipe or device)";
    return false;
  }
  const std::wstring wide = WidenAnsi(path);
  // A folder cannot be opened here at all: told apart first, for the reason.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *why = "it is a folder, not a file";
    return false;
  }
  descriptor = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct _stati64 status;
  const bool known = _fstati64(descriptor, &status) == 0;
  if (!known || (status.st_mode & _S_IFMT) != _S_IFREG) {
    *why = !known                                     ? std::strerror(errno)
           : (status.st_mode & _S_IFMT) == _S_IFDIR ? "it is a folder, not a file"
                                                      : "it is not a regular file (a pipe or device)";
    _close(descriptor);
    descriptor = -1;
    return false;
  }
  return true;
}

int InputFile::ReadAt(int64_t offset, void* buffer, int bytes) const {
  // A read that names its offset leaves no position for another reader to
  // disturb.
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  DWORD got = 0;
  if (ReadFile(handle, buffer, static_cast<DWORD>(bytes), &got, &at)) return static_cast<int>(got);
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

int64_t InputFile::Size() const {
  struct _stati64 status;
  return _fstati64(descriptor, &status) == 0 ? status.st_size : -1;
}

}  // namespace zf
