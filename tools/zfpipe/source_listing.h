#ifndef ZF_TOOLS_ZFPIPE_SOURCE_LISTING_H_
#define ZF_TOOLS_ZFPIPE_SOURCE_LISTING_H_

#include <string>

#include "tools/zfpipe/pipe_options.h"

namespace zf {

// Prints to standard output what the decoding agent beside the frame
// server at `library_path` finds at options.path (a DVD's titles, a file's
// streams), and what a connect with the options' span and rate serves of
// each: as text, or with options.json as JSON (ListingText, ListingJson).
// False, with the reason in `error`, when the agent cannot be loaded or
// cannot open the path.
bool PrintListing(const std::string& library_path, const PipeOptions& options, std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_SOURCE_LISTING_H_
