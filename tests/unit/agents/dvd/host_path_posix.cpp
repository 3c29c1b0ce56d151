/*
 * Passes the bytes through, since POSIX file names are byte strings.
 */
#include "agents/dvd/host_path.h"

namespace zf::test {

std::string HostPath(const std::string& utf8_path) { return utf8_path; }

}  // namespace zf::test
