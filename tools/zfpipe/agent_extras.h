#ifndef ZF_TOOLS_ZFPIPE_AGENT_EXTRAS_H_
#define ZF_TOOLS_ZFPIPE_AGENT_EXTRAS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dynamic_library.h"
#include "source/agent_api.h"

namespace zf {

// Our decoding agent's own additions to the four functions, from the agent
// beside the frame server (the one it loads): the listing, the description
// of a source, and where the open stream was found to end. Another agent
// lacks them, and zfpipe does without.
class AgentExtras {
 public:
  // Loads the agent from the folder of the frame server at `library_path`;
  // Loaded() says whether it could.
  explicit AgentExtras(const std::string& library_path);
  AgentExtras(const AgentExtras&) = delete;
  AgentExtras& operator=(const AgentExtras&) = delete;

  bool Loaded() const { return agent.Loaded(); }
  const std::string& Error() const { return agent.Error(); }

  // Null where the agent lacks the export.
  decltype(&zfvorbis_list) List() const;

  // The facts of the source the selectors pick at `path` at frame-rate
  // index `fps`; none where the agent cannot describe it (it lacks the
  // export, or cannot open the source).
  std::optional<SourceFacts> Describe(const std::string& path, int title, int title_set, int audio, int subtitle,
                                      int fps) const;

  // Where the open stream was found to end, in ticks after its first
  // delivery; none while no end has been met or the agent cannot say.
  // Asked after every frame, so looked up once.
  std::optional<int64_t> StreamEnd() const;

 private:
  DynamicLibrary agent;
  decltype(&zfvorbis_stream_end) stream_end = nullptr;
};

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_AGENT_EXTRAS_H_
