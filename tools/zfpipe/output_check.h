#ifndef ZF_TOOLS_ZFPIPE_OUTPUT_CHECK_H_
#define ZF_TOOLS_ZFPIPE_OUTPUT_CHECK_H_

#include <string>

#include "tools/zfpipe/pipe_options.h"

namespace zf {

// Whether the outputs of `options` can be written without harm: neither is
// the source itself (also through a link or another spelling), and -o and
// --wav are not one file. False, with the reason in `error`, before
// anything is written.
bool CheckOutputs(const PipeOptions& options, std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_OUTPUT_CHECK_H_
