// The agent's listing: what a path holds, for a user choosing what to open.
// No exception leaves it.

#include <algorithm>
#include <cstring>
#include <string>

#include "agents/zfvorbis/file_backend.h"
#include "agents/zfvorbis/pattern/backend.h"
#include "agents/zfvorbis/source_choice.h"
#include "source/agent_api.h"

namespace {

bool ListPattern(const std::string& path, std::string* text) {
  std::unique_ptr<zf::MediaBackend> pattern = zf::OpenPatternBackend(path, zf::OpenRequest());
  if (!pattern) {
    *text = "cannot open \"" + path + "\"\n";
    return false;
  }
  const zf::StreamFormat format = pattern->Format();
  *text = "pattern \"" + path + "\"\n  video 0: " + std::to_string(format.width) + "x" +
          std::to_string(format.height) + "\n" +
          (format.audio_rate > 0 ? "  audio 0: stereo, " + std::to_string(format.audio_rate) + " Hz\n" : "");
  return true;
}

}  // namespace

extern "C" int zfvorbis_list(const char* path, char* text, int size) {
  std::string listing;
  bool listed = false;
  try {
    const std::string name = path ? path : "";
    std::string why;
    switch (zf::ChooseSource(name, &why)) {
      case zf::SourceKind::kPattern:
        listed = ListPattern(name, &listing);
        break;
      case zf::SourceKind::kMedia:
        listed = zf::ListFile(name, &listing);
        break;
      case zf::SourceKind::kNone:
        listing = "cannot list \"" + name + "\": " + why + "\n";
        break;
    }
  } catch (...) {
    listing = "cannot list it: out of memory\n";
    listed = false;
  }
  if (text && size > 0) {
    const size_t copied = std::min(listing.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, listing.data(), copied);
    text[copied] = '\0';
  }
  return listed ? static_cast<int>(listing.size()) : -1;
}
