// Frames per second through the host interface: aac_transfer of one frame
// after another from the pattern agent, next to one memcpy of a frame of
// the same size. The agent serves video only here (rate=0), so that the
// figure is the picture path: the pattern drawn, copied into the source's
// frame and handed over.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/host_setup.h"
#include "host/host_api.h"

namespace {

// Frames in order (a converter's walk) or at random, each random one a seek
// of the agent and one delivery.
enum class Order { FORWARD, RANDOM };

void BM_TransferFrame(benchmark::State& state, const char* pattern, Order order) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  zf::bench::WriteParameters(std::string(pattern) + ",rate=0,size=" + std::to_string(width) + "x" + std::to_string(height));
  void* env = aac_initial();
  ConnectInfo info = {};
  const int32_t slot = zf::bench::Connect(state, env, &info);
  if (slot < 0) return;
  PlaneView views[3] = {};
  int32_t n = 0;
  uint32_t random = 12345;
  for (auto _ : state) {
    if (order == Order::RANDOM) {
      random = random * 1664525u + 1013904223u;
      n = static_cast<int32_t>(random % static_cast<uint32_t>(info.frame_count));
    }
    if (aac_transfer(env, slot, order == Order::RANDOM ? n : n++, views) != 0) state.SkipWithError("a transfer failed");
    benchmark::DoNotOptimize(views[0].address);
    benchmark::ClobberMemory();
  }
  aac_disconnect(env, slot);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * (static_cast<int64_t>(width) * height * 3 / 2));
}

void BM_MemcpyFrame(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(state.range(0)) * state.range(1) * 3 / 2;
  std::vector<uint8_t> from(bytes, 1);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void FrameSizes(benchmark::internal::Benchmark* b) { b->Args({720, 480})->Args({1920, 1080}); }

BENCHMARK_CAPTURE(BM_TransferFrame, ramp, "pattern:ramp", Order::FORWARD)->Apply(FrameSizes);
BENCHMARK_CAPTURE(BM_TransferFrame, bars, "pattern:bars", Order::FORWARD)->Apply(FrameSizes);
BENCHMARK_CAPTURE(BM_TransferFrame, ramp_random, "pattern:ramp", Order::RANDOM)->Apply(FrameSizes);
BENCHMARK(BM_MemcpyFrame)->Apply(FrameSizes);

}  // namespace
