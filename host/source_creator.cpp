/*
 * Keeps one replaceable function pointer through which sources are created. It is never null: null
 * passed to the setter selects the default.
 */
#include "host/source_creator.h"

#include "convert/align_planar.h"
#include "source/agent_source.h"

namespace zf {
namespace {

// The agent source under "AlignPlanar", as every chain starts.
Value CreateAlignedAgentSource(const Value& args, FrameEnvironment* env) {
  return Value(CreateAlignPlanar(CreateAgentSource(args, env).GetClip()));
}

SourceCreator source_creator = &CreateAlignedAgentSource;

}  // namespace

SourceCreator CurrentSourceCreator() { return source_creator; }

SourceCreator SetSourceCreator(SourceCreator create) {
  const SourceCreator previous = source_creator;
  source_creator = create ? create : &CreateAlignedAgentSource;
  // Handing this result back to the setter later undoes the replacement.
  return previous;
}

}  // namespace zf
