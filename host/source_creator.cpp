/*
 * Holds the create operation in one replaceable pointer that is never null, since a null
 * replacement becomes the default.
 */
#include "host/source_creator.h"

#include "source/agent_source.h"

namespace zf {
namespace {

SourceCreator source_creator = &CreateAgentSource;

}  // namespace

SourceCreator CurrentSourceCreator() { return source_creator; }

SourceCreator SetSourceCreator(SourceCreator create) {
  const SourceCreator previous = source_creator;
  source_creator = create ? create : &CreateAgentSource;
  return previous;
}

}  // namespace zf
