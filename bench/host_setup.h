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

// Writes the parameters of a long span of `path` from `start` seconds at
// 25 per second into a settings tree of the benchmark's own.
inline void WriteParameters(const std::string& path, const std::string& start = "0") {
  setenv("ZARFO_SETTINGS_ROOT", RunFolder().c_str(), 1);
  const std::pair<const char*, std::string> values[] = {{"path", path}, {"start", start}, {"end", "100000"}, {"fps", "2"}};
  for (const auto& [name, text] : values) {
    WriteSetting((std::string("Software\\zarfo\\Param\\") + name).c_str(), text.c_str());
  }
}

// Seconds of the benchmarks' films.
inline constexpr int FILM_SECONDS = 20;

// A film of 1080p H.264 (a key picture every 2 s) with sound of `codec`
// (an ffmpeg encoder name), made once; empty when ffmpeg fails.
inline std::string Film(const std::string& codec) {
  const std::string folder = RunFolder();
  const std::string pictures = folder + "/pictures.mkv";
  static const bool made = std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=25 -t " +
                                        std::to_string(FILM_SECONDS) + " -c:v libx264 -preset ultrafast -g 50 " +
                                        pictures)
                                           .c_str()) == 0;
  const std::string film = folder + "/film-" + codec + ".mkv";
  const std::string command = "ffmpeg -nostdin -v error -y -i " + pictures +
                              " -f lavfi -i aevalsrc='sin(2*PI*(300+200*t)*t)|sin(2*PI*(500+50*t)*t)':s=48000 -t " +
                              std::to_string(FILM_SECONDS) + " -c:v copy -c:a " + codec + " " + film;
  if (!made || std::system(command.c_str()) != 0) return "";
  return film;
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
