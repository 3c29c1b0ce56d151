#ifndef ZF_HOST_SOURCE_CREATOR_H_
#define ZF_HOST_SOURCE_CREATOR_H_

#include "framework/frame_environment.h"
#include "framework/value.h"

namespace zf {

// The create operation a connect opens its source with: an argument array
// holding the path text, and the environment, to a clip value.
using SourceCreator = Value (*)(const Value& args, FrameEnvironment* env);

// The operation in force: unless it was replaced, CreateAgentSource with
// "AlignPlanar" over the source.
SourceCreator CurrentSourceCreator();

// Replaces the operation and returns the one it replaces; null restores the
// default. Lets a test connect sources of other formats.
SourceCreator SetSourceCreator(SourceCreator create);

}  // namespace zf

#endif  // ZF_HOST_SOURCE_CREATOR_H_
