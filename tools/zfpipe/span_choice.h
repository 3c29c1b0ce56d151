#ifndef ZF_TOOLS_ZFPIPE_SPAN_CHOICE_H_
#define ZF_TOOLS_ZFPIPE_SPAN_CHOICE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "source/agent_api.h"
#include "tools/zfpipe/pipe_options.h"

namespace zf {

// What choosing the span found beside the parameters.
struct SpanChoice {
  std::vector<std::string> notices;   // to say on standard error before the run
  std::optional<int64_t> source_end;  // ticks from the span's start to where the source ends, where known
};

// Sets the parameters the options leave open from the source's `facts`
// (none where the agent cannot describe it): fps, without one, is the
// source's own rate where the table has it, else the nearest (with a
// notice), else 23.976; the end, without one, is where the source ends,
// else 10 s; --frames FIRST:COUNT becomes the span from frame FIRST (the
// picture of the source at FIRST frames of the rate) of COUNT frames;
// with --stop-at-end an end past the source's is moved to it. Afterwards
// options->fps is an index and start and end are texts of seconds. False,
// with the reason in `error`, when the span would start after the source's
// end.
bool ChooseSpan(const std::optional<SourceFacts>& facts, PipeOptions* options, SpanChoice* choice,
                std::string* error);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_SPAN_CHOICE_H_
