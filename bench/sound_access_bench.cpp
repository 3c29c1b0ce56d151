// What a random run of one second of sound costs through the host
// interface, from films of 1080p H.264 (a key picture every 2 s) with AAC,
// MP3 or AC-3 that ffmpeg makes at the first use. Each run seeks the
// agent, whose delivery carries the picture there too, and lands in other
// blocks of the sound, each decoded afresh from half a second before it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/host_setup.h"
#include "host/host_api.h"

namespace {

void BM_RandomSecondOfSound(benchmark::State& state, const char* codec) {
  const std::string film = zf::bench::Film(codec);
  if (film.empty()) {
    state.SkipWithError("ffmpeg could not make the film");
    return;
  }
  zf::bench::WriteParameters(film);
  void* env = aac_initial();
  ConnectInfo info = {};
  const int32_t slot = zf::bench::Connect(state, env, &info);
  if (slot < 0) return;
  std::vector<int16_t> buffer(2 * 48000);
  uint32_t random = 12345;
  for (auto _ : state) {
    random = random * 1664525u + 1013904223u;
    const SampleRange range{static_cast<int64_t>(random % ((zf::bench::FILM_SECONDS - 1) * 48000)), 48000};
    if (aac_getframe(env, slot, buffer.data(), &range) != 0) state.SkipWithError("a run failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  aac_disconnect(env, slot);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_RandomSecondOfSound, Aac, "aac")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RandomSecondOfSound, Mp3, "libmp3lame")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RandomSecondOfSound, Ac3, "ac3")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
