// What pulling frames with their sound costs from one clip alone, and from
// two clips of a 1080p film in turn, as a host with a preview beside its
// encode pulls them: each clip reads its own stream, so that a frame of
// either costs what it costs alone. The figure is the time per frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/host_setup.h"
#include "host/host_api.h"

namespace {

// Frames each clip is read for, again and again: 10 s of the film.
constexpr int32_t FRAMES_PULLED = 250;

// One connected clip and where it stands.
struct OpenClip {
  void* env = nullptr;
  int32_t slot = -1;
  int32_t next = 0;
};

// Frame after frame, each with its sound, from state.range(0) clips of the
// film that start 8 s apart: one frame of each in turn.
void BM_PullFramesAndSound(benchmark::State& state) {
  const std::string film = zf::bench::Film("aac");
  if (film.empty()) {
    state.SkipWithError("ffmpeg could not make the film");
    return;
  }
  std::vector<OpenClip> clips(static_cast<size_t>(state.range(0)));
  for (size_t c = 0; c < clips.size(); ++c) {
    zf::bench::WriteParameters(film, std::to_string(8 * c));
    clips[c].env = aac_initial();
    ConnectInfo info = {};
    clips[c].slot = zf::bench::Connect(state, clips[c].env, &info);
    if (clips[c].slot < 0) return;
  }
  std::vector<int16_t> sound(2 * 48000);
  PlaneView views[3] = {};
  for (auto _ : state) {
    for (OpenClip& clip : clips) {
      const int64_t first = int64_t{clip.next} * 48000 / 25;
      const SampleRange range{first, (int64_t{clip.next} + 1) * 48000 / 25 - first};
      if (aac_transfer(clip.env, clip.slot, clip.next, views) != 0 ||
          aac_getframe(clip.env, clip.slot, sound.data(), &range) != 0) {
        state.SkipWithError("a request failed");
      }
      benchmark::DoNotOptimize(views[0].address);
      benchmark::DoNotOptimize(sound.data());
      clip.next = (clip.next + 1) % FRAMES_PULLED;
    }
  }
  for (const OpenClip& clip : clips) aac_disconnect(clip.env, clip.slot);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PullFramesAndSound)->ArgName("clips")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
