/*
 * Finds the agent library in the frame server's folder and wraps its optional exports. Each is
 * looked up by name, and a library or export that is absent turns into a null pointer or an empty
 * optional, so callers need no separate check.
 */
#include "tools/zfpipe/agent_extras.h"

namespace zf {
namespace {

std::string AgentPath(const std::string& library_path) {
  // Either separator counts, and it stays on the folder; a bare file name gives an empty folder.
  const size_t slash = library_path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : library_path.substr(0, slash + 1);
  return folder + SharedLibraryFileName("zfVorbis");
}

}  // namespace

AgentExtras::AgentExtras(const std::string& library_path) : agent(AgentPath(library_path)) {
  if (Loaded()) stream_end = reinterpret_cast<decltype(&zfvorbis_stream_end)>(agent.Function(AGENT_STREAM_END_EXPORT));
}

decltype(&zfvorbis_list) AgentExtras::List() const {
  return Loaded() ? reinterpret_cast<decltype(&zfvorbis_list)>(agent.Function(AGENT_LIST_EXPORT)) : nullptr;
}

std::optional<SourceFacts> AgentExtras::Describe(const std::string& path, int title, int title_set, int audio,
                                                 int subtitle, int fps) const {
  if (!Loaded()) return std::nullopt;
  const auto describe = reinterpret_cast<decltype(&zfvorbis_describe)>(agent.Function(AGENT_DESCRIBE_EXPORT));
  SourceFacts facts{};
  facts.size = sizeof facts;
  // The null test must precede the call, and facts are passed on only after a result of 1.
  if (!describe || describe(path.c_str(), title, title_set, audio, subtitle, fps, &facts) != 1) return std::nullopt;
  return facts;
}

std::optional<int64_t> AgentExtras::StreamEnd() const {
  int64_t ticks = 0;
  if (!stream_end || stream_end(&ticks) != 1) return std::nullopt;
  return ticks;
}

}  // namespace zf
