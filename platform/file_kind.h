#ifndef ZF_PLATFORM_FILE_KIND_H_
#define ZF_PLATFORM_FILE_KIND_H_

#include <string>

namespace zf {

// True when `path` names something that is not a stored file: on POSIX a
// FIFO, a socket, or a character or block device; on Windows a name in the
// \\.\ device space (pipes among them) or a name Windows keeps for a
// device (NUL, CON, COM1 ..., with any extension, in any folder). Opening
// such a thing may block, and reading it cannot seek. False for regular
// files, folders and paths that do not exist.
bool IsStreamOrDevice(const std::string& path);

// True when `a` and `b` name one file: the same stored file, however it is
// reached (a link, another spelling, on Windows another case), or, where
// neither exists yet, the same full name. False when only one of them
// exists.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace zf

#endif  // ZF_PLATFORM_FILE_KIND_H_
