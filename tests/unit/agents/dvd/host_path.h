#ifndef ZF_TESTS_UNIT_AGENTS_DVD_HOST_PATH_H_
#define ZF_TESTS_UNIT_AGENTS_DVD_HOST_PATH_H_

#include <string>

namespace zf::test {

// The path by which a host names the file that the machine's tools named
// `utf8_path`: the same bytes natively; under wine the text in the system's
// ANSI code page, as the settings store holds it. Empty when the code page
// lacks one of its characters.
std::string HostPath(const std::string& utf8_path);

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AGENTS_DVD_HOST_PATH_H_
