/*
 * Switches the stream's descriptor to untranslated bytes through the C runtime.
 */
#include "platform/binary_stream.h"

#include <fcntl.h>
#include <io.h>

namespace zf {

void UseBinaryMode(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

}  // namespace zf
