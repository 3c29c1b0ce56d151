// RGB and planar 4:2:0 frames to packed 4:2:2: our filter against the
// libraries commonly used for the same jobs, and against copies of the same
// traffic (memcpy, and the streaming copy, the limit of a cold run). Hot
// runs convert one frame again and again; cold runs cycle through frame sets
// far larger than the last-level cache.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>

#include "convert/convert_to_yuy2.h"
#include "convert/convert_to_yuy2_rgb.h"
#include "convert/kernels/rgb_to_yuy2.h"
#include "convert/kernels/yv12_to_yuy2.h"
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

int Width(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int Height(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

// Source bytes read per pixel, times two; every job writes 2 bytes a pixel.
int64_t SourceBytesX2(int32_t pixel_type) {
  return pixel_type == PIXEL_RGB32 ? 8 : pixel_type == PIXEL_RGB24 ? 6 : 3;
}

void CountPixels(benchmark::State& state, int32_t pixel_type) {
  const int64_t pixels = state.range(0) * state.range(1) * static_cast<int64_t>(state.iterations());
  state.SetItemsProcessed(pixels);
  state.SetBytesProcessed(pixels * (SourceBytesX2(pixel_type) + 4) / 2);
}

// A source that serves one frame of random content, laid out as the
// environment lays frames out.
class StillSource : public Clip {
 public:
  StillSource(const StreamInfo& info, FrameEnvironment* env, uint32_t seed) : info(info), frame(CreateVideoFrame()) {
    env->NewFrame(frame, info, 16);
    FillBytes(frame->data, static_cast<size_t>(frame->capacity), seed);
  }
  FrameRef FetchFrame(int32_t, FrameEnvironment*) override { return frame; }
  bool FieldParity(int32_t) override { return false; }
  void FetchAudio(void*, int64_t, int64_t, FrameEnvironment*) override {}
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

 private:
  StreamInfo info;
  FrameRef frame;
};

// Our filter over `pixel_type` frames, one filter (and so one output frame)
// per frame set.
void BM_Ours(benchmark::State& state, int32_t pixel_type, int32_t word, bool interlaced) {
  WordEnvironment env(word, true);
  StreamInfo info{};
  info.width = Width(state);
  info.height = Height(state);
  info.pixel_type = pixel_type;
  const size_t pixels = static_cast<size_t>(info.width) * info.height;
  std::vector<ClipRef> filters;
  for (size_t i = 0, n = SetCount(state, pixels * (SourceBytesX2(pixel_type) + 4) / 2); i < n; ++i) {
    const ClipRef source(new StillSource(info, &env, static_cast<uint32_t>(i)));
    filters.emplace_back(new ConvertToYUY2(source, interlaced, nullptr, &env));
    filters.back()->FetchFrame(0, &env);
  }
  size_t next = 0;
  for (auto _ : state) {
    const FrameRef out = filters[next]->FetchFrame(0, &env);
    benchmark::DoNotOptimize(out->data);
    benchmark::ClobberMemory();
    next = next + 1 == filters.size() ? 0 : next + 1;
  }
  CountPixels(state, pixel_type);
}

// Source planes and a packed 4:2:2 destination, tightly pitched, for the
// libraries and for our row kernels called on their own.
struct Frames {
  Frames(const benchmark::State& state, int32_t pixel_type)
      : width(Width(state)),
        height(Height(state)),
        planar(pixel_type == PIXEL_I420),
        source_pitch(planar ? width : width * static_cast<int>(SourceBytesX2(pixel_type)) / 2) {
    const size_t luma = static_cast<size_t>(source_pitch) * height;
    const size_t chroma = planar ? luma / 4 : 0;
    const size_t packed = static_cast<size_t>(2 * width) * height;
    for (size_t i = 0, n = SetCount(state, luma + 2 * chroma + packed); i < n; ++i) {
      sets.push_back({std::vector<uint8_t>(luma), std::vector<uint8_t>(chroma), std::vector<uint8_t>(chroma),
                      std::vector<uint8_t>(packed)});
      FillBytes(sets.back().source.data(), luma, 3 * i);
      FillBytes(sets.back().u.data(), chroma, 3 * i + 1);
      FillBytes(sets.back().v.data(), chroma, 3 * i + 2);
    }
  }

  struct Set {
    std::vector<uint8_t> source, u, v, yuy2;  // source: RGB or luma
  };
  int width;
  int height;
  bool planar;
  int source_pitch;
  std::vector<Set> sets;
};

void Run(benchmark::State& state, int32_t pixel_type, const std::function<void(Frames&, Frames::Set&)>& convert) {
  Frames frames(state, pixel_type);
  size_t next = 0;
  for (auto _ : state) {
    Frames::Set& s = frames.sets[next];
    convert(frames, s);
    benchmark::DoNotOptimize(s.yuy2.data());
    benchmark::ClobberMemory();
    next = next + 1 == frames.sets.size() ? 0 : next + 1;
  }
  CountPixels(state, pixel_type);
}

// Whether the SSE2 rows run here: wherever the benchmark does.
bool HasSse2() { return true; }

// One of our RGB row kernels alone over a whole frame, through the filter's
// walk (bottom-up, with its row prefetch): the SSE2 and AVX2 forms, which
// the word does not reach on a processor with wider instructions, beside
// the 512-bit ones. The frames are laid out as the filter's are.
void BM_RgbRows(benchmark::State& state, int32_t pixel_type, RgbToYuy2RowFn row, bool (*runs_here)()) {
  if (!runs_here()) return state.SkipWithError("this processor cannot run these rows");
  WordEnvironment env(WORD_SSE2, true);
  StreamInfo info{};
  info.width = Width(state);
  info.height = Height(state);
  info.pixel_type = pixel_type;
  StreamInfo packed = info;
  packed.pixel_type = PIXEL_YUY2;
  const size_t pixels = static_cast<size_t>(info.width) * info.height;
  std::vector<FrameRef> sources, outputs;
  for (size_t i = 0, n = SetCount(state, pixels * (SourceBytesX2(pixel_type) + 4) / 2); i < n; ++i) {
    sources.emplace_back(CreateVideoFrame());
    outputs.emplace_back(CreateVideoFrame());
    env.NewFrame(sources.back(), info, 16);
    env.NewFrame(outputs.back(), packed, 16);
    FillBytes(sources.back()->data, static_cast<size_t>(sources.back()->capacity), i);
  }
  const int bytes_per_pixel = pixel_type == PIXEL_RGB32 ? 4 : 3;
  size_t next = 0;
  for (auto _ : state) {
    WalkRgbToYuy2(*sources[next], *outputs[next], info.width, info.height, bytes_per_pixel, row, MATRIX_REC601);
    benchmark::DoNotOptimize(outputs[next]->data);
    benchmark::ClobberMemory();
    next = next + 1 == sources.size() ? 0 : next + 1;
  }
  CountPixels(state, pixel_type);
}

// A planar row kernel over a whole frame, progressive (each chroma row near
// for two lines, the next one far).
void BM_PlanarRows(benchmark::State& state, Yv12ToYuy2BlendRowFn blend, bool needs_avx2) {
  if (needs_avx2 && !HasAvx2()) return state.SkipWithError("this processor has no AVX2");
  Run(state, PIXEL_I420, [blend](Frames& f, Frames::Set& s) {
    const int chroma_pitch = f.width / 2;
    const int last = f.height / 2 - 1;
    for (int y = 0; y < f.height; ++y) {
      const int near = y / 2;
      const int far = y % 2 == 0 ? (near > 0 ? near - 1 : near) : (near < last ? near + 1 : near);
      blend(s.source.data() + static_cast<size_t>(y) * f.width, s.u.data() + near * chroma_pitch,
            s.u.data() + far * chroma_pitch, s.v.data() + near * chroma_pitch, s.v.data() + far * chroma_pitch,
            s.yuy2.data() + static_cast<size_t>(y) * 2 * f.width, f.width / 8);
    }
  });
}

// `bottom_up`: the source rows read from the last up, as our filter reads
// RGB frames (the same job); otherwise top-down, which is less work for the
// memory system.
void BM_Rgb32_Libyuv(benchmark::State& state, bool bottom_up) {
  Run(state, PIXEL_RGB32, [bottom_up](Frames& f, Frames::Set& s) {
    libyuv::ARGBToYUY2(s.source.data(), f.source_pitch, s.yuy2.data(), 2 * f.width, f.width,
                       bottom_up ? -f.height : f.height);
  });
}

// libyuv has no direct form: RGB24 to ARGB and on to YUY2, a row at a time
// through a row buffer that stays in the cache.
void BM_Rgb24_Libyuv(benchmark::State& state, bool bottom_up) {
  std::vector<uint8_t> argb(4 * static_cast<size_t>(Width(state)));
  Run(state, PIXEL_RGB24, [&argb, bottom_up](Frames& f, Frames::Set& s) {
    for (int y = 0; y < f.height; ++y) {
      const int row = bottom_up ? f.height - 1 - y : y;
      libyuv::RGB24ToARGB(s.source.data() + static_cast<size_t>(row) * f.source_pitch, f.source_pitch, argb.data(),
                          4 * f.width, f.width, 1);
      libyuv::ARGBToYUY2(argb.data(), 4 * f.width, s.yuy2.data() + static_cast<size_t>(y) * 2 * f.width,
                         2 * f.width, f.width, 1);
    }
  });
}

// The RGB jobs as on a processor without AVX-512, on both sides.
void BM_OursWithoutAvx512(benchmark::State& state, int32_t pixel_type) {
  const bench::WithoutAvx512 without;
  BM_Ours(state, pixel_type, WORD_SSE2, false);
}

void BM_Rgb32_LibyuvWithoutAvx512(benchmark::State& state) {
  const bench::WithoutAvx512 without;
  BM_Rgb32_Libyuv(state, true);
}

void BM_Rgb24_LibyuvWithoutAvx512(benchmark::State& state) {
  const bench::WithoutAvx512 without;
  BM_Rgb24_Libyuv(state, true);
}

// Chroma interpolated between rows as ours is: the chroma planes scaled to
// full height (bilinear), then interleaved.
void BM_I420_LibyuvTwoSteps(benchmark::State& state) {
  const size_t full_chroma = static_cast<size_t>(Width(state) / 2) * Height(state);
  std::vector<uint8_t> u(full_chroma), v(full_chroma);
  Run(state, PIXEL_I420, [&u, &v](Frames& f, Frames::Set& s) {
    const int cw = f.width / 2;
    libyuv::ScalePlane(s.u.data(), cw, cw, f.height / 2, u.data(), cw, cw, f.height, libyuv::kFilterBilinear);
    libyuv::ScalePlane(s.v.data(), cw, cw, f.height / 2, v.data(), cw, cw, f.height, libyuv::kFilterBilinear);
    libyuv::I422ToYUY2(s.source.data(), f.width, u.data(), cw, v.data(), cw, s.yuy2.data(), 2 * f.width, f.width,
                       f.height);
  });
}

// Each chroma row repeated for two lines: less work than ours.
void BM_I420_LibyuvRepeated(benchmark::State& state) {
  Run(state, PIXEL_I420, [](Frames& f, Frames::Set& s) {
    libyuv::I420ToYUY2(s.source.data(), f.width, s.u.data(), f.width / 2, s.v.data(), f.width / 2, s.yuy2.data(),
                       2 * f.width, f.width, f.height);
  });
}

void BM_Swscale(benchmark::State& state, int32_t pixel_type, AVPixelFormat format, int flags) {
  SwsContext* context = sws_getContext(Width(state), Height(state), format, Width(state), Height(state),
                                       AV_PIX_FMT_YUYV422, flags, nullptr, nullptr, nullptr);
  Run(state, pixel_type, [context](Frames& f, Frames::Set& s) {
    const uint8_t* const planes[3] = {s.source.data(), s.u.data(), s.v.data()};
    const int pitches[3] = {f.source_pitch, f.width / 2, f.width / 2};
    uint8_t* const out[1] = {s.yuy2.data()};
    const int out_pitch[1] = {2 * f.width};
    sws_scale(context, planes, pitches, 0, f.height, out, out_pitch);
  });
  sws_freeContext(context);
}

// A copy of as much traffic as the conversion: a copy of (source + 2) / 2
// bytes a pixel reads and writes what the conversion reads and writes.
void BM_CopyLimit(benchmark::State& state, int32_t pixel_type, bool streaming) {
  bench::RunCopyLimit(state, static_cast<size_t>(state.range(0) * state.range(1) * (SourceBytesX2(pixel_type) + 4) / 2),
                      streaming);
  CountPixels(state, pixel_type);
}

BENCHMARK_CAPTURE(BM_Ours, rgb32_scalar, PIXEL_RGB32, 0, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, rgb32_mmx, PIXEL_RGB32, WORD_MMX, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, rgb32_full, PIXEL_RGB32, WORD_SSE2, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbRows, rgb32_sse2_rows, PIXEL_RGB32, Rgb32ToYuy2VectorRow_SSE2, HasSse2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbRows, rgb32_avx2_rows, PIXEL_RGB32, Rgb32ToYuy2VectorRow_AVX2, HasAvx2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbRows, rgb32_avx512_rows, PIXEL_RGB32, Rgb32ToYuy2VectorRow_AVX512, HasAvx512)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Rgb32_Libyuv, bottom_up, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Rgb32_Libyuv, top_down, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Swscale, rgb32, PIXEL_RGB32, AV_PIX_FMT_BGRA, SWS_POINT)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CopyLimit, rgb32_memcpy, PIXEL_RGB32, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CopyLimit, rgb32_streaming, PIXEL_RGB32, true)->Apply(Sizes);

BENCHMARK_CAPTURE(BM_Ours, rgb24_scalar, PIXEL_RGB24, 0, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, rgb24_mmx, PIXEL_RGB24, WORD_MMX, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, rgb24_full, PIXEL_RGB24, WORD_SSE2, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbRows, rgb24_sse2_rows, PIXEL_RGB24, Rgb24ToYuy2VectorRow_SSE2, HasSse2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbRows, rgb24_avx2_rows, PIXEL_RGB24, Rgb24ToYuy2VectorRow_AVX2, HasAvx2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RgbRows, rgb24_avx512_rows, PIXEL_RGB24, Rgb24ToYuy2VectorRow_AVX512, HasAvx512)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Rgb24_Libyuv, bottom_up, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Rgb24_Libyuv, top_down, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Swscale, rgb24, PIXEL_RGB24, AV_PIX_FMT_BGR24, SWS_POINT)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CopyLimit, rgb24_memcpy, PIXEL_RGB24, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CopyLimit, rgb24_streaming, PIXEL_RGB24, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OursWithoutAvx512, rgb32, PIXEL_RGB32)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OursWithoutAvx512, rgb24, PIXEL_RGB24)->Apply(Sizes);
BENCHMARK(BM_Rgb32_LibyuvWithoutAvx512)->Apply(Sizes);
BENCHMARK(BM_Rgb24_LibyuvWithoutAvx512)->Apply(Sizes);

BENCHMARK_CAPTURE(BM_Ours, i420_plain, PIXEL_I420, 0, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, i420_mmx, PIXEL_I420, WORD_MMX, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, i420_isse, PIXEL_I420, WORD_ISSE, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, i420_full, PIXEL_I420, WORD_SSE2, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Ours, i420_full_interlaced, PIXEL_I420, WORD_SSE2, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_PlanarRows, i420_sse2_rows, Yv12ToYuy2BlendFastRow_SSE2, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_PlanarRows, i420_avx2_rows, Yv12ToYuy2BlendFastRow_AVX2, true)->Apply(Sizes);
BENCHMARK(BM_I420_LibyuvTwoSteps)->Apply(Sizes);
BENCHMARK(BM_I420_LibyuvRepeated)->Apply(Sizes);
// Not the same job as ours, either of them: no swscale setting blends the
// chroma rows three to one toward the nearer row. Bilinear interpolates
// them with other weights (the chroma sited otherwise) through the general
// scaler; point repeats each row for two lines, less work than ours.
BENCHMARK_CAPTURE(BM_Swscale, i420_bilinear_not_same_job, PIXEL_I420, AV_PIX_FMT_YUV420P, SWS_BILINEAR)
    ->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Swscale, i420_point_not_same_job, PIXEL_I420, AV_PIX_FMT_YUV420P, SWS_POINT)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CopyLimit, i420_memcpy, PIXEL_I420, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CopyLimit, i420_streaming, PIXEL_I420, true)->Apply(Sizes);

}  // namespace
}  // namespace zf
