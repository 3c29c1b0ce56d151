// The agent's description of a source for hosts, apart from the stream open
// for the library. No exception leaves it.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "agents/zfvorbis/media_backend.h"
#include "source/agent_api.h"

extern "C" int zfvorbis_describe(const char* path, int title, int title_set, int audio, int subtitle, int fps,
                                 zf::SourceFacts* facts) {
  if (!path || !facts || facts->size <= 0) return 0;
  try {
    zf::OpenRequest request;
    request.title = title;
    request.title_set = title_set;
    request.audio = audio;
    request.subtitle = subtitle;
    request.fps = fps;
    const std::unique_ptr<zf::MediaBackend> backend = zf::OpenBackend(path, request);
    if (!backend) return 0;
    zf::SourceFacts found{};
    backend->Describe(&found);
    // A host built with a shorter or a longer record gets what both know.
    const int32_t size = facts->size;
    std::memcpy(facts, &found, std::min(static_cast<size_t>(size), sizeof found));
    facts->size = size;
    return 1;
  } catch (...) {
    return 0;
  }
}
