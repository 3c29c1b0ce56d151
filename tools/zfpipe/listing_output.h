#ifndef ZF_TOOLS_ZFPIPE_LISTING_OUTPUT_H_
#define ZF_TOOLS_ZFPIPE_LISTING_OUTPUT_H_

#include <string>
#include <vector>

#include "tools/zfpipe/listing_records.h"
#include "tools/zfpipe/pipe_options.h"

namespace zf {

// The listing for a user: the source, then each title (of a file or a
// pattern, the one) with its streams and chapters, and what a connect with
// the span and rate of `options` serves of it (ChooseSpan on what the
// listing says of it): size, rate and frames.
std::string ListingText(const std::vector<ListingRecord>& records, const PipeOptions& options);

// The same as one JSON object: the source's values, and "titles", an array
// of objects holding a title's values, its "video", "audio", "subtitles"
// and "chapters" (arrays of objects) and "serve" (width, height, fps as
// people write it, rate "N/D", start and end in seconds, frames).
std::string ListingJson(const std::vector<ListingRecord>& records, const PipeOptions& options);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_LISTING_OUTPUT_H_
