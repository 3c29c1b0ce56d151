#include "platform/file_kind.h"

#include <sys/stat.h>

namespace zf {

bool IsStreamOrDevice(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
}

}  // namespace zf
