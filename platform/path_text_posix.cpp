/*
 * Returns the bytes unchanged, without checking that they are UTF-8.
 */
#include "platform/path_text.h"

namespace zf {

std::string PathInUtf8(const std::string& path) { return path; }

}  // namespace zf
