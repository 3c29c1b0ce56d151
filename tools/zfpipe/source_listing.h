#ifndef ZF_TOOLS_ZFPIPE_SOURCE_LISTING_H_
#define ZF_TOOLS_ZFPIPE_SOURCE_LISTING_H_

#include <string>

namespace zf {

// Prints to standard output what the decoding agent beside the frame
// server at `library_path` finds at `path` (a DVD's titles, a file's
// streams). False, with the reason in `error`, when the agent cannot be
// loaded or cannot open `path`.
bool PrintListing(const std::string& library_path, const std::string& path, std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_SOURCE_LISTING_H_
