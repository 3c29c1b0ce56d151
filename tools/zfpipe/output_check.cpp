/*
 * Compares the output files with the source and with each other, stopping at the first clash.
 */
#include "tools/zfpipe/output_check.h"

#include "platform/file_kind.h"

namespace zf {
namespace {

// An empty name or "-" is left out of the comparisons, so both outputs may be "-" without being
// refused here.
bool IsFile(const std::string& output) { return !output.empty() && output != "-"; }

}  // namespace

bool CheckOutputs(const PipeOptions& options, std::string* error) {
  for (const auto& [option, output] : {std::pair{"-o", options.video_output}, {"--wav", options.wav_output}}) {
    if (IsFile(output) && SameFile(output, options.path)) {
      *error = std::string(option) + " " + output + " is the source itself: writing it would destroy it";
      return false;
    }
  }
  if (IsFile(options.video_output) && IsFile(options.wav_output) &&
      SameFile(options.video_output, options.wav_output)) {
    *error = "-o and --wav name the same file, " + options.wav_output;
    return false;
  }
  return true;
}

}  // namespace zf
