#include "tools/zfpipe/source_listing.h"

#include <cstdio>
#include <vector>

#include "platform/dynamic_library.h"
#include "source/agent_api.h"

namespace zf {

bool PrintListing(const std::string& library_path, const std::string& path, std::string* error) {
  const size_t slash = library_path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : library_path.substr(0, slash + 1);
  const DynamicLibrary agent(folder + SharedLibraryFileName("zfVorbis"));
  if (!agent.Loaded()) {
    *error = agent.Error();
    return false;
  }
  const auto list = reinterpret_cast<decltype(&zfvorbis_list)>(agent.Function(AGENT_LIST_EXPORT));
  if (!list) {
    *error = "the decoding agent cannot list sources";
    return false;
  }
  std::vector<char> text(4096);
  int length = list(path.c_str(), text.data(), static_cast<int>(text.size()));
  if (length >= static_cast<int>(text.size())) {
    text.resize(static_cast<size_t>(length) + 1);
    length = list(path.c_str(), text.data(), static_cast<int>(text.size()));
  }
  if (length < 0) {
    *error = text.data();
    while (!error->empty() && error->back() == '\n') error->pop_back();
    return false;
  }
  std::fputs(text.data(), stdout);
  return true;
}

}  // namespace zf
