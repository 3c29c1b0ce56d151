#ifndef ZF_TOOLS_ZFPIPE_CONVERSION_SETTINGS_H_
#define ZF_TOOLS_ZFPIPE_CONVERSION_SETTINGS_H_

#include <string>

#include "tools/zfpipe/pipe_options.h"

namespace zf {

// Writes the ten conversion parameters of `options` to the settings store,
// where the library's connect reads them. False, with the key that failed
// in `error`.
bool WriteConversionSettings(const PipeOptions& options, std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_CONVERSION_SETTINGS_H_
