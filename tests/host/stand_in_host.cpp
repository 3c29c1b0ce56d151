// A host over the real library and a third-party agent (stand_in_agent.cpp)
// beside it, which has one stream for the process: a second clip is served
// its own span, and the first one then gives what it holds and fails with
// the take-over text for anything else. Exit status 0 when everything
// matched.

#include <cstdio>
#include <string>

#include "platform/settings_store.h"
#include "tools/zfpipe/host_library.h"

namespace {

constexpr char TAKEN[] =
    "AgentSource: A later connect has taken over the decoding agent; this clip can only give what it holds.";

int failures = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "stand_in_host: %s\n", what);
  ++failures;
}

std::string LastError(const zf::HostFunctions& host) {
  char text[1024];
  host.log(text, sizeof text);
  return text;
}

// Connects from `start` seconds to 10 at 25 a second.
int Connect(const zf::HostFunctions& host, const char* start, void** env) {
  const char* parameters[][2] = {{"path", "stand-in"}, {"audio", "0"},   {"subtitle", "0"}, {"title set", "0"},
                                 {"title", "0"},       {"start", start}, {"end", "10"},     {"force", "0"},
                                 {"synth", "0"},       {"fps", "2"}};
  for (const auto& parameter : parameters) {
    zf::WriteSetting((std::string("Software\\zarfo\\Param\\") + parameter[0]).c_str(), parameter[1]);
  }
  *env = host.initial();
  const int slot = host.connect(*env, 0, nullptr);
  if (slot < 0) std::fprintf(stderr, "stand_in_host: %s\n", LastError(host).c_str());
  return slot;
}

// Frame n, as the stand-in's picture `picture`; -1 when the request fails.
int FrameByte(const zf::HostFunctions& host, void* env, int slot, int n) {
  PlaneView views[3];
  if (host.transfer(env, slot, n, views) != 0) return -1;
  return views[0].address[0];
}

}  // namespace

int main() {
  const zf::HostLibrary library(zf::HostLibrary::DefaultPath());
  if (!library.Ready()) {
    std::fprintf(stderr, "stand_in_host: %s\n", library.Error().c_str());
    return 1;
  }
  const zf::HostFunctions& host = library.Functions();
  void* first_env = nullptr;
  void* second_env = nullptr;
  const int first = Connect(host, "0", &first_env);
  Check(first == 0, "the first connect failed");
  Check(FrameByte(host, first_env, first, 0) == 0, "the first clip's frame 0");
  const int second = Connect(host, "2", &second_env);
  Check(second == 1, "the second connect failed");
  Check(FrameByte(host, second_env, second, 3) == 53, "the second clip's frame 3");

  // The first clip's frame 0 is still at hand; anything else needs the
  // agent, which the second connect has taken over.
  Check(FrameByte(host, first_env, first, 0) == 0, "the first clip's frame 0, held");
  Check(FrameByte(host, first_env, first, 4) == -1 && LastError(host) == TAKEN, "frame 4 of the first clip");
  short samples[2 * 1920];
  const SampleRange range = {96000, 1920};
  Check(host.getframe(first_env, first, samples, &range) == -1 && LastError(host) == TAKEN, "sound of the first clip");
  Check(FrameByte(host, second_env, second, 4) == 54, "the second clip's frame 4");
  host.disconnect(second_env, second);
  host.disconnect(first_env, first);
  if (failures == 0) std::fprintf(stderr, "stand_in_host: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
