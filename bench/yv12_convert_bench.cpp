// Packed 4:2:2 and RGB frames to planar 4:2:0: our filters against the
// libraries commonly used for the same jobs, and against copies of the same
// traffic (memcpy, and the streaming copy, the limit of a cold run). Hot runs convert one frame again and again; cold runs cycle
// through frame sets far larger than the last-level cache.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}
#include <libyuv/convert.h>

#include "convert/convert_to_yv12.h"
#include "framework/cpu_features.h"
#include "bench/frame_bench_support.h"
#include "framework/server_environment.h"
#include "platform/cpu_id.h"
#include "platform/processor_features.h"

namespace zf {
namespace {

using bench::FillBytes;
using bench::SetCount;
using bench::Sizes;
using bench::WORD_ISSE;
using bench::WORD_MMX;
using bench::WORD_SSE2;
using bench::WordEnvironment;

// Takes bytes per pixel doubled, because planar 4:2:0 has 1.5 bytes a pixel and the sum would not
// be whole otherwise. The division by 2 comes last so that no half byte is lost: packed 4:2:2
// passes 7, so a 1920x1080 frame counts 2,073,600 * 7 / 2 = 7,257,600 bytes, source and
// destination together.
void CountPixels(benchmark::State& state, int64_t bytes_per_pixel_x2) {
  const int64_t pixels = state.range(0) * state.range(1) * static_cast<int64_t>(state.iterations());
  state.SetItemsProcessed(pixels);
  state.SetBytesProcessed(pixels * bytes_per_pixel_x2 / 2);
}

// A source that serves one frame of random content, laid out as the agent
// source lays out its frames.
class StillSource : public Clip {
 public:
  // In the body `info` is the parameter, not the member of the same name; both hold the same
  // values by then.
  StillSource(const StreamInfo& info, FrameEnvironment* env, uint32_t seed)
      : info(info), frame(CreateVideoFrame()) {
    env->NewFrame(frame, info, 16);
    // Fills pitch times height bytes from the start of the first plane, row padding included. That
    // covers the whole picture only for packed formats, the kind this benchmark feeds in.
    FillBytes(frame->WritePtr(PLANE_Y), static_cast<size_t>(frame->pitch) * frame->height, seed);
  }
  // The frame number is ignored and the same frame returned, so the source adds next to nothing to
  // the timed loop.
  FrameRef FetchFrame(int32_t, FrameEnvironment*) override { return frame; }
  bool FieldParity(int32_t) override { return false; }
  void FetchAudio(void*, int64_t, int64_t, FrameEnvironment*) override {}
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

 private:
  StreamInfo info;
  FrameRef frame;
};

// The benchmark's first argument is the width and its second the height; fields not set here keep
// their value-initialized state.
StreamInfo Picture(int32_t pixel_type, const benchmark::State& state) {
  StreamInfo info{};
  info.width = static_cast<int32_t>(state.range(0));
  info.height = static_cast<int32_t>(state.range(1));
  info.pixel_type = pixel_type;
  return info;
}

// Our chain from `pixel_type` to planar 4:2:0, one chain per frame set.
void RunOurs(benchmark::State& state, int32_t pixel_type, int32_t word, bool avx2, bool interlaced,
             int64_t bytes_per_pixel_x2) {
  // Checked before anything is built, so a run that asks for AVX2 on a processor without it is
  // reported as skipped instead of being timed on other code.
  if (avx2 && !HasAvx2()) return state.SkipWithError("this processor has no AVX2");
  // Declared before the chains and therefore destroyed after them, since they are built with a
  // pointer to it.
  WordEnvironment env(word, avx2);
  const StreamInfo info = Picture(pixel_type, state);
  // The size given to SetCount is one set's source and output together: 720x480 of packed 4:2:2 is
  // 345,600 * 7 / 2 = 1,209,600 bytes. The timed loop indexes the first chain unconditionally, so
  // it relies on a count of at least one.
  const size_t sets = SetCount(state, static_cast<size_t>(info.width) * info.height * bytes_per_pixel_x2 / 2);
  std::vector<ClipRef> chains;
  for (size_t i = 0; i < sets; ++i) {
    const ClipRef source(new StillSource(info, &env, static_cast<uint32_t>(i)));
    // The arguments go by position: the clip, the interlaced flag and a third left as an empty
    // Value.
    const Value args[3] = {Value(source), Value(interlaced), Value()};
    chains.push_back(CreateConvertToYV12(Value(args, 3), &env).GetClip());
    // One fetch per chain before timing keeps whatever a first fetch costs out of the measured
    // loop.
    chains.back()->FetchFrame(0, &env);
  }
  size_t next = 0;
  for (auto _ : state) {
    // The reference is dropped at the end of each pass, so the loop no longer holds a chain's
    // output when that chain is asked again.
    const FrameRef out = chains[next]->FetchFrame(0, &env);
    benchmark::DoNotOptimize(out->data);
    benchmark::ClobberMemory();
    // Goes round the chains in order: three give 0, 1, 2, 0, while a single one stays at 0 and is
    // converted repeatedly.
    next = next + 1 == sets ? 0 : next + 1;
  }
  CountPixels(state, bytes_per_pixel_x2);
}

// Packed source and planar destination buffers for the libraries.
struct PeerFrames {
  // The pitch is computed from the member `width`, which works because `width` is declared before
  // `source_pitch`.
  PeerFrames(const benchmark::State& state, int source_bytes_per_pixel)
      : width(static_cast<int>(state.range(0))),
        height(static_cast<int>(state.range(1))),
        source_pitch(width * source_bytes_per_pixel) {
    const size_t source_bytes = static_cast<size_t>(source_pitch) * height;
    const size_t luma = static_cast<size_t>(width) * height;
    // For 720x480 with 4 bytes a pixel this is 1,382,400 of source plus 518,400 of planes,
    // 1,900,800 in all. Quartering the luma size for each chroma plane presumes an even width and
    // height.
    const size_t set_bytes = source_bytes + luma * 3 / 2;
    for (size_t i = 0, n = SetCount(state, set_bytes); i < n; ++i) {
      sets.push_back({std::vector<uint8_t>(source_bytes), std::vector<uint8_t>(luma),
                      std::vector<uint8_t>(luma / 4), std::vector<uint8_t>(luma / 4)});
      // Only the source gets random content. The vectors have already zeroed the destination
      // planes, so their memory has been written once before timing starts.
      FillBytes(sets.back().source.data(), source_bytes, i);
    }
  }

  struct Set {
    std::vector<uint8_t> source, y, u, v;
  };
  int width;
  int height;
  int source_pitch;
  std::vector<Set> sets;
};

// Times `convert` over the sets in turn, handing it the shared dimensions and one set's buffers.
// The template lets the lambda be called directly, and the traffic is counted by the same formula
// as for our chains, so the rates compare.
template <typename Convert>
void RunPeer(benchmark::State& state, int source_bytes_per_pixel, Convert convert) {
  PeerFrames frames(state, source_bytes_per_pixel);
  size_t next = 0;
  for (auto _ : state) {
    PeerFrames::Set& s = frames.sets[next];
    convert(frames, s);
    benchmark::DoNotOptimize(s.y.data());
    benchmark::ClobberMemory();
    next = next + 1 == frames.sets.size() ? 0 : next + 1;
  }
  CountPixels(state, 2 * source_bytes_per_pixel + 3);
}

void BM_Yuy2ToYv12_Ours(benchmark::State& state, int32_t word, bool avx2, bool interlaced) {
  RunOurs(state, PIXEL_YUY2, word, avx2, interlaced, 2 * 2 + 3);
}

void BM_Yuy2ToI420_Libyuv(benchmark::State& state) {
  RunPeer(state, 2, [](PeerFrames& f, PeerFrames::Set& s) {
    libyuv::YUY2ToI420(s.source.data(), f.source_pitch, s.y.data(), f.width, s.u.data(), f.width / 2,
                       s.v.data(), f.width / 2, f.width, f.height);
  });
}

// The context is created once, outside the timed loop, and freed only after RunPeer returns
// because the lambda keeps a copy of the pointer. Input and output sizes are equal, so only the
// format changes.
void BM_Yuy2ToI420_Swscale(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  SwsContext* context = sws_getContext(width, height, AV_PIX_FMT_YUYV422, width, height, AV_PIX_FMT_YUV420P,
                                       SWS_POINT, nullptr, nullptr, nullptr);
  RunPeer(state, 2, [context](PeerFrames& f, PeerFrames::Set& s) {
    const uint8_t* const source[1] = {s.source.data()};
    const int source_pitch[1] = {f.source_pitch};
    uint8_t* const planes[3] = {s.y.data(), s.u.data(), s.v.data()};
    const int pitches[3] = {f.width, f.width / 2, f.width / 2};
    // The slice starts at row 0 and spans the full height, so each call converts a complete
    // picture.
    sws_scale(context, source, source_pitch, 0, f.height, planes, pitches);
  });
  sws_freeContext(context);
}

// A copy of as much traffic as the conversion of packed 4:2:2: it reads 2
// and writes 1.5 bytes a pixel.
void BM_Yuy2ToYv12_CopyLimit(benchmark::State& state, bool streaming) {
  constexpr int64_t BYTES_PER_PIXEL_X2 = 2 * 2 + 3;
  bench::RunCopyLimit(state, static_cast<size_t>(state.range(0) * state.range(1)) * BYTES_PER_PIXEL_X2 / 2,
                      streaming);
  CountPixels(state, BYTES_PER_PIXEL_X2);
}

// Takes the instruction word and the AVX2 flag from the cached processor values instead of fixed
// ones, so there is one run per format. The doubled traffic is 2 * 4 + 3 = 11 for RGB32 and 2 * 3
// + 3 = 9 for RGB24.
void BM_RgbToYv12_Ours(benchmark::State& state, int32_t pixel_type) {
  const int bytes = pixel_type == PIXEL_RGB32 ? 4 : 3;
  RunOurs(state, pixel_type, CachedCpuFlags(), CachedCpuFeatures().avx2, false, 2 * bytes + 3);
}

// A copy of as much traffic as the conversion of RGB: it reads 3 or 4 and
// writes 1.5 bytes a pixel.
void BM_RgbToYv12_CopyLimit(benchmark::State& state, int bytes_per_pixel, bool streaming) {
  bench::RunCopyLimit(state, static_cast<size_t>(state.range(0) * state.range(1)) * (2 * bytes_per_pixel + 3) / 2,
                      streaming);
  CountPixels(state, 2 * bytes_per_pixel + 3);
}

// libyuv's ARGB is stored as B, G, R, A in memory. The positive height makes it read the rows
// top-down; a negative one would flip the picture.
void BM_Rgb32ToI420_Libyuv(benchmark::State& state) {
  RunPeer(state, 4, [](PeerFrames& f, PeerFrames::Set& s) {
    libyuv::ARGBToI420(s.source.data(), f.source_pitch, s.y.data(), f.width, s.u.data(), f.width / 2,
                       s.v.data(), f.width / 2, f.width, f.height);
  });
}

void BM_Rgb24ToI420_Libyuv(benchmark::State& state) {
  RunPeer(state, 3, [](PeerFrames& f, PeerFrames::Set& s) {
    libyuv::RGB24ToI420(s.source.data(), f.source_pitch, s.y.data(), f.width, s.u.data(), f.width / 2,
                        s.v.data(), f.width / 2, f.width, f.height);
  });
}

// The same jobs as on a processor without AVX-512, on both sides.
void BM_RgbToYv12_OursWithoutAvx512(benchmark::State& state, int32_t pixel_type) {
  // Must be a named object: it lives until the function returns and so spans both setup and
  // timing, where an unnamed temporary would end at this line.
  const bench::WithoutAvx512 without;
  BM_RgbToYv12_Ours(state, pixel_type);
}

void BM_Rgb32ToI420_LibyuvWithoutAvx512(benchmark::State& state) {
  const bench::WithoutAvx512 without;
  BM_Rgb32ToI420_Libyuv(state);
}

void BM_Rgb24ToI420_LibyuvWithoutAvx512(benchmark::State& state) {
  const bench::WithoutAvx512 without;
  BM_Rgb24ToI420_Libyuv(state);
}

BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, plain, 0, false, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, mmx, WORD_MMX, false, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, isse, WORD_ISSE, false, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, sse2, WORD_SSE2, false, false)->Apply(Sizes);
// Passes the same word as the sse2 run; only the AVX2 flag differs, so the pair shows what that
// flag changes.
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, avx2, WORD_SSE2, true, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, plain_interlaced, 0, false, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, mmx_interlaced, WORD_MMX, false, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, isse_interlaced, WORD_ISSE, false, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, sse2_interlaced, WORD_SSE2, false, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_Ours, avx2_interlaced, WORD_SSE2, true, true)->Apply(Sizes);
BENCHMARK(BM_Yuy2ToI420_Libyuv)->Apply(Sizes);
BENCHMARK(BM_Yuy2ToI420_Swscale)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_CopyLimit, memcpy, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Yuy2ToYv12_CopyLimit, streaming, true)->Apply(Sizes);

BENCHMARK_CAPTURE(BM_RgbToYv12_Ours, rgb32, PIXEL_RGB32)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbToYv12_Ours, rgb24, PIXEL_RGB24)->Apply(Sizes);
BENCHMARK(BM_Rgb32ToI420_Libyuv)->Apply(Sizes);
BENCHMARK(BM_Rgb24ToI420_Libyuv)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbToYv12_OursWithoutAvx512, rgb32, PIXEL_RGB32)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbToYv12_OursWithoutAvx512, rgb24, PIXEL_RGB24)->Apply(Sizes);
BENCHMARK(BM_Rgb32ToI420_LibyuvWithoutAvx512)->Apply(Sizes);
BENCHMARK(BM_Rgb24ToI420_LibyuvWithoutAvx512)->Apply(Sizes);
// The 4 and 3 in these copy runs have to match the bytes per pixel of the RGB32 and RGB24
// conversions, or the byte rates would no longer be comparable.
BENCHMARK_CAPTURE(BM_RgbToYv12_CopyLimit, rgb32_memcpy, 4, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbToYv12_CopyLimit, rgb32_streaming, 4, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbToYv12_CopyLimit, rgb24_memcpy, 3, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbToYv12_CopyLimit, rgb24_streaming, 3, true)->Apply(Sizes);

}  // namespace
}  // namespace zf
