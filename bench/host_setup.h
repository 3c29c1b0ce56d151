#ifndef ZF_BENCH_HOST_SETUP_H_
#define ZF_BENCH_HOST_SETUP_H_

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "host/host_api.h"
#include "platform/settings_store.h"

namespace zf::bench {

// A folder of the benchmark run's own, made at its first use.
inline const std::string& RunFolder() {
  static const std::string folder = [] {
    const auto made = std::filesystem::temp_directory_path() / ("zf-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(made);
    return made.string();
  }();
  return folder;
}

// Writes the parameters of a long span of `path` at 25 per second into a
// settings tree of the benchmark's own.
inline void WriteParameters(const std::string& path) {
  setenv("ZARFO_SETTINGS_ROOT", RunFolder().c_str(), 1);
  const std::pair<const char*, std::string> values[] = {{"path", path}, {"start", "0"}, {"end", "100000"}, {"fps", "2"}};
  for (const auto& [name, text] : values) {
    WriteSetting((std::string("Software\\zarfo\\Param\\") + name).c_str(), text.c_str());
  }
}

// Connects the clip the parameters name in `env`: its slot, or -1 with the
// benchmark skipped.
inline int32_t Connect(benchmark::State& state, void* env, ConnectInfo* info) {
  const int32_t slot = aac_connect(env, 0, info);
  if (slot < 0) state.SkipWithError("the connect failed");
  return slot;
}

}  // namespace zf::bench

#endif  // ZF_BENCH_HOST_SETUP_H_
