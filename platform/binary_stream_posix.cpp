#include "platform/binary_stream.h"

namespace zf {

void UseBinaryMode(std::FILE*) {}

}  // namespace zf
