/*
 * Classifies paths and tells whether two of them name the same file, through stat, which follows
 * links. Existing files are matched by device and inode, missing ones by their resolved folder and
 * last name.
 */
#include "platform/file_kind.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace zf {

bool IsStreamOrDevice(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
}

namespace {

// The folder of `path` made absolute through its links, and its last name.
std::string FullName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "a.mpg" gives ".", "/a.mpg" gives "/" and "films/a.mpg" gives "films".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char resolved[PATH_MAX];
  // realpath needs an existing folder; without one the path is compared as spelled.
  if (!realpath(folder.c_str(), resolved)) return path;
  return std::string(resolved) + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat status_a;
  struct stat status_b;
  const bool a_exists = stat(a.c_str(), &status_a) == 0;
  const bool b_exists = stat(b.c_str(), &status_b) == 0;
  if (a_exists && b_exists) return status_a.st_dev == status_b.st_dev && status_a.st_ino == status_b.st_ino;
  // A path that exists and one that doesn't are never the same file.
  return !a_exists && !b_exists && FullName(a) == FullName(b);
}

}  // namespace zf
