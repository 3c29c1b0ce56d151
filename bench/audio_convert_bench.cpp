// Audio sample conversion to 16-bit: every kernel form, our fastest path
// for each job beside libswresample doing the same job, and memcpy of the
// same bytes. Ten seconds of 48 kHz stereo per iteration; "hot" reuses one
// set of buffers, "cold" cycles through sets far larger than the last-level
// cache.

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "audio/kernels/from_float.h"
#include "audio/kernels/to_float.h"
#include "audio/kernels/to_s16.h"
#include "framework/cpu_features.h"
#include "framework/stream_info.h"

namespace zf {
namespace {

// 480,000 sample frames, so 960,000 samples. Kernels take their length in samples, both channels
// counted, while the requests below are counted in sample frames.
constexpr int FRAMES = 48000 * 10;
constexpr int CHANNELS = 2;
constexpr int SAMPLES = FRAMES * CHANNELS;
// Covers input and output together, summed over all the sets of one cold run.
constexpr size_t COLD_BYTES = size_t{512} << 20;

// Sets of input and output buffers, the input filled with samples of its
// type (floats within full scale, integers of any value).
class BufferSets {
 public:
  BufferSets(int32_t source_type, size_t in_bytes, size_t out_bytes, bool cold)
      : in_bytes(in_bytes), out_bytes(out_bytes) {
    // The added one rounds up, so the sets together exceed COLD_BYTES and there is at least one.
    // For 8-bit to 16-bit a set is 960,000 + 1,920,000 bytes; 536,870,912 / 2,880,000 gives 186,
    // hence 187 sets.
    const size_t sets = cold ? COLD_BYTES / (in_bytes + out_bytes) + 1 : 1;
    ins.emplace_back(in_bytes);
    // The fixed seed gives every form of one source type the same input, so their figures can be
    // compared.
    std::mt19937 gen(7);
    if (source_type == SAMPLE_F32) {
      std::uniform_real_distribution<float> full_scale(-1.0f, 1.0f);
      for (size_t i = 0; i < in_bytes / 4; ++i) reinterpret_cast<float*>(ins[0].Data())[i] = full_scale(gen);
    } else {
      // Filling byte by byte serves any integer width, packed 24-bit included, and reaches every
      // bit pattern.
      for (size_t i = 0; i < in_bytes; ++i) ins[0].Data()[i] = static_cast<uint8_t>(gen());
    }
    // Later sets are copies of the first: a cold run needs new addresses, not new values, and
    // copying spares generating hundreds of megabytes.
    for (size_t k = 1; k < sets; ++k) {
      ins.emplace_back(in_bytes);
      std::memcpy(ins.back().Data(), ins[0].Data(), in_bytes);
    }
    for (size_t k = 0; k < sets; ++k) {
      outs.emplace_back(out_bytes);
      // Writing each output once maps its pages now, so that the first timed pass doesn't pay for
      // page faults. The inputs were touched when they were filled.
      std::memset(outs.back().Data(), 0, out_bytes);
    }
  }

  // The next set, in a cycle.
  uint8_t* In() { return ins[next].Data(); }
  // Shares its index with In(), so ins and outs must stay equally long. With one set, Advance()
  // gives (0 + 1) % 1 = 0 and the run stays on the same buffers.
  uint8_t* Out() { return outs[next].Data(); }
  void Advance() { next = (next + 1) % ins.size(); }

  // Expects an iteration to convert one whole set, in however many requests. The bytes are those
  // read plus those written: 5,760,000 per iteration for 32-bit to 16-bit.
  void Count(benchmark::State& state) const {
    state.SetItemsProcessed(state.iterations() * SAMPLES);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in_bytes + out_bytes));
  }

 private:
  // Sole owner of one allocation aligned to 64 bytes. It can be moved but not copied, which is
  // what lets a vector of blocks grow without copying or freeing the samples.
  class Block {
   public:
    explicit Block(size_t bytes) : data(static_cast<uint8_t*>(::operator new[](bytes, std::align_val_t{64}))) {}
    // The source must lose its pointer: its destructor still runs when the vector relocates its
    // blocks, and would otherwise free memory that the new block owns.
    Block(Block&& other) noexcept : data(other.data) { other.data = nullptr; }
    Block(const Block&) = delete;
    ~Block() {
      // The alignment must match the one given to operator new[], since aligned memory has to go
      // back through the aligned form.
      if (data) ::operator delete[](data, std::align_val_t{64});
    }
    uint8_t* Data() { return data; }

   private:
    uint8_t* data;
  };

  size_t in_bytes;
  size_t out_bytes;
  std::vector<Block> ins;
  std::vector<Block> outs;
  size_t next = 0;
};

// Takes the width from StreamInfo, as SampleConverter does, so that buffer sizes and offsets here
// follow the same table.
size_t BytesOf(int32_t sample_type) {
  StreamInfo info{};
  info.sample_type = sample_type;
  return static_cast<size_t>(info.BytesPerSample());
}

// One request per video frame at 25 frames per second, as the host asks.
constexpr int FRAME_REQUEST = 48000 / 25;

// Our job as the converter does it with this machine's flag word, in
// requests of `request` sample frames: the source to floats (a reused
// buffer), the floats to 16-bit; or both steps in one pass where a kernel
// does that.
void BM_AudioOurs(benchmark::State& state, int32_t source_type, int request, bool cold) {
  // The converter picks its kernels at every read; here they are picked once, before the timed
  // loop, so the cost of picking is not in the figure.
  const CpuFeatures cpu = CachedCpuFeatures();
  const ToFloatRowFn to_float = PickToFloat(source_type, cpu);
  const FromFloatRowFn from_float = PickFromFloat(SAMPLE_S16, cpu);
  const ToS16RowFn both_steps = PickToS16(source_type, cpu);
  const size_t in_bytes = BytesOf(source_type);
  BufferSets sets(source_type, in_bytes * SAMPLES, 2 * SAMPLES, cold);
  // Holds the largest request: 3,840 floats (15,360 bytes) per video frame, but 960,000 floats for
  // the whole ten seconds. The two-step path therefore goes through a much larger intermediate
  // buffer in the "whole" runs.
  std::vector<float> floats(static_cast<size_t>(request) * CHANNELS);
  for (auto _ : state) {
    for (int first = 0; first < FRAMES; first += request) {
      // A last request that would pass the end is cut short. Neither registered size needs it:
      // 480,000 / 1,920 is exactly 250 requests.
      const int n = (first + request <= FRAMES ? request : FRAMES - first) * CHANNELS;
      // Offsets are in bytes. For 24-bit stereo the second request (first = 1,920) reads from 3 x
      // 2 x 1,920 = 11,520 and writes from 2 x 2 x 1,920 = 7,680.
      const uint8_t* in = sets.In() + in_bytes * CHANNELS * first;
      uint8_t* out = sets.Out() + 2 * CHANNELS * first;
      // Tried first, as in SampleConverter::FetchAudio; a null pick falls through to the two
      // steps.
      if (both_steps) {
        both_steps(in, out, n);
        continue;
      }
      const float* f = reinterpret_cast<const float*>(in);
      if (source_type != SAMPLE_F32) {
        to_float(in, reinterpret_cast<uint8_t*>(floats.data()), n);
        f = floats.data();
      }
      from_float(f, out, n);
    }
    benchmark::ClobberMemory();
    // Moves on only after all the requests of an iteration, which thus walk through one set from
    // start to end.
    sets.Advance();
  }
  sets.Count(state);
}

// The same requests through libswresample. Layout and rate are equal on both sides, so only the
// sample format changes. One context serves all iterations, and its setup is not timed.
void BM_AudioSwresample(benchmark::State& state, int32_t source_type, AVSampleFormat in_format, int request,
                        bool cold) {
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* swr = nullptr;
  if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, 48000, &stereo, in_format, 48000, 0, nullptr) < 0 ||
      swr_init(swr) < 0) {
    state.SkipWithError("libswresample refused the conversion");
    return;
  }
  const size_t in_bytes = BytesOf(source_type);
  BufferSets sets(source_type, in_bytes * SAMPLES, 2 * SAMPLES, cold);
  for (auto _ : state) {
    for (int first = 0; first < FRAMES; first += request) {
      const int count = first + request <= FRAMES ? request : FRAMES - first;
      // One pointer a side is enough because the registered formats are interleaved; a planar
      // format would need one for each channel.
      const uint8_t* in[1] = {sets.In() + in_bytes * CHANNELS * first};
      uint8_t* out[1] = {sets.Out() + 2 * CHANNELS * first};
      // Both counts are sample frames per channel, not samples as for our kernels. With equal
      // rates, room for as many frames as go in is enough.
      benchmark::DoNotOptimize(swr_convert(swr, out, count, in, count));
    }
    benchmark::ClobberMemory();
    sets.Advance();
  }
  sets.Count(state);
  swr_free(&swr);
}

// memcpy of as many bytes as the job moves (read and written together).
void BM_AudioMemcpy(benchmark::State& state, int32_t source_type, bool cold) {
  // Half is read and half written, so the traffic equals the job's: for 24-bit, (3 + 2) x 960,000
  // = 4,800,000 bytes, copied as 2,400,000. The sum per set is the job's too, and so is the number
  // of cold sets.
  const size_t moved = (BytesOf(source_type) + 2) * SAMPLES;
  BufferSets sets(source_type, moved / 2, moved / 2, cold);
  for (auto _ : state) {
    std::memcpy(sets.Out(), sets.In(), moved / 2);
    benchmark::ClobberMemory();
    sets.Advance();
  }
  sets.Count(state);
}

// The jobs: per video frame and as one request of ten seconds, hot and cold.
#define ZF_AUDIO_JOB(name, type, ...)                                             \
  BENCHMARK_CAPTURE(BM_AudioOurs, name##_frames_hot, type, FRAME_REQUEST, false); \
  BENCHMARK_CAPTURE(BM_AudioOurs, name##_frames_cold, type, FRAME_REQUEST, true); \
  BENCHMARK_CAPTURE(BM_AudioOurs, name##_whole_hot, type, FRAMES, false);         \
  BENCHMARK_CAPTURE(BM_AudioOurs, name##_whole_cold, type, FRAMES, true);         \
  __VA_ARGS__                                                                     \
  BENCHMARK_CAPTURE(BM_AudioMemcpy, name##_hot, type, false);                     \
  BENCHMARK_CAPTURE(BM_AudioMemcpy, name##_cold, type, true)

// The last registration also ends in a semicolon, because this expansion lands inside ZF_AUDIO_JOB
// through __VA_ARGS__, directly before the memcpy registrations.
#define ZF_SWRESAMPLE_JOB(name, type, format)                                                   \
  BENCHMARK_CAPTURE(BM_AudioSwresample, name##_frames_hot, type, format, FRAME_REQUEST, false); \
  BENCHMARK_CAPTURE(BM_AudioSwresample, name##_frames_cold, type, format, FRAME_REQUEST, true); \
  BENCHMARK_CAPTURE(BM_AudioSwresample, name##_whole_hot, type, format, FRAMES, false);         \
  BENCHMARK_CAPTURE(BM_AudioSwresample, name##_whole_cold, type, format, FRAMES, true);

// The inner macro's commas sit within its own parentheses, so it arrives as a single argument.
ZF_AUDIO_JOB(u8, SAMPLE_U8, ZF_SWRESAMPLE_JOB(u8, SAMPLE_U8, AV_SAMPLE_FMT_U8));
// libswresample has no packed 24-bit samples.
ZF_AUDIO_JOB(s24, SAMPLE_S24);
ZF_AUDIO_JOB(s32, SAMPLE_S32, ZF_SWRESAMPLE_JOB(s32, SAMPLE_S32, AV_SAMPLE_FMT_S32));
ZF_AUDIO_JOB(f32, SAMPLE_F32, ZF_SWRESAMPLE_JOB(f32, SAMPLE_F32, AV_SAMPLE_FMT_FLT));

// Every kernel form on its own, hot, over the whole ten seconds.
void BM_AudioToFloat(benchmark::State& state, ToFloatRowFn kernel, int32_t source_type) {
  // Every target sample is a 4-byte float, whatever the source. There is one set, so the loop has
  // no Advance().
  BufferSets sets(source_type, BytesOf(source_type) * SAMPLES, 4 * SAMPLES, false);
  for (auto _ : state) {
    kernel(sets.In(), sets.Out(), SAMPLES);
    benchmark::ClobberMemory();
  }
  sets.Count(state);
}

// The mirror of BM_AudioToFloat: the input is always floats within full scale, and the type passed
// in sizes the output.
void BM_AudioFromFloat(benchmark::State& state, FromFloatRowFn kernel, int32_t target_type) {
  BufferSets sets(SAMPLE_F32, 4 * SAMPLES, BytesOf(target_type) * SAMPLES, false);
  for (auto _ : state) {
    kernel(reinterpret_cast<const float*>(sets.In()), sets.Out(), SAMPLES);
    benchmark::ClobberMemory();
  }
  sets.Count(state);
}

// The type must match the kernel's source, since it sizes the input: an S32 kernel reads 3,840,000
// bytes, where SAMPLE_U8 would provide 960,000.
BENCHMARK_CAPTURE(BM_AudioToFloat, U8ToFloatRow_C, U8ToFloatRow_C, SAMPLE_U8);
BENCHMARK_CAPTURE(BM_AudioToFloat, U8ToFloatRow_SSE2, U8ToFloatRow_SSE2, SAMPLE_U8);
BENCHMARK_CAPTURE(BM_AudioToFloat, U8ToFloatRow_AVX2, U8ToFloatRow_AVX2, SAMPLE_U8);
BENCHMARK_CAPTURE(BM_AudioToFloat, S16ToFloatRow_C, S16ToFloatRow_C, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioToFloat, S16ToFloatRow_SSE, S16ToFloatRow_SSE, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioToFloat, S16ToFloatRow_SSE2, S16ToFloatRow_SSE2, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioToFloat, S16ToFloatRow_AVX2, S16ToFloatRow_AVX2, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioToFloat, S24ToFloatRow_C, S24ToFloatRow_C, SAMPLE_S24);
BENCHMARK_CAPTURE(BM_AudioToFloat, S24ToFloatRow_SSE2, S24ToFloatRow_SSE2, SAMPLE_S24);
BENCHMARK_CAPTURE(BM_AudioToFloat, S24ToFloatRow_AVX2, S24ToFloatRow_AVX2, SAMPLE_S24);
BENCHMARK_CAPTURE(BM_AudioToFloat, S32ToFloatRow_C, S32ToFloatRow_C, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioToFloat, S32ToFloatRow_SSE, S32ToFloatRow_SSE, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioToFloat, S32ToFloatRow_SSE2, S32ToFloatRow_SSE2, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioToFloat, S32ToFloatRow_AVX2, S32ToFloatRow_AVX2, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioToFloat, S32ToFloatRow_3DNOW, S32ToFloatRow_3DNOW, SAMPLE_S32);

// Here the type is the target and must match what the kernel writes, such as 2,880,000 bytes for
// 24-bit.
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToU8Row_C, FloatToU8Row_C, SAMPLE_U8);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS16Row_C, FloatToS16Row_C, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS16Row_SSE, FloatToS16Row_SSE, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS16Row_SSE2, FloatToS16Row_SSE2, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS16Row_AVX2, FloatToS16Row_AVX2, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS16Row_3DNOW, FloatToS16Row_3DNOW, SAMPLE_S16);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS24Row_C, FloatToS24Row_C, SAMPLE_S24);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS32Row_C, FloatToS32Row_C, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS32Row_SSE, FloatToS32Row_SSE, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS32Row_SSE2, FloatToS32Row_SSE2, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS32Row_AVX2, FloatToS32Row_AVX2, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioFromFloat, FloatToS32Row_3DNOW, FloatToS32Row_3DNOW, SAMPLE_S32);

// The one-pass kernels alone, in a single call over all samples. Work done once per call, such as
// the plain samples before and after the grouped ones in OnePass, weighs less here than in the
// per-frame runs, which make 250 calls.
void BM_AudioToS16(benchmark::State& state, ToS16RowFn kernel, int32_t source_type) {
  BufferSets sets(source_type, BytesOf(source_type) * SAMPLES, 2 * SAMPLES, false);
  for (auto _ : state) {
    kernel(sets.In(), sets.Out(), SAMPLES);
    benchmark::ClobberMemory();
  }
  sets.Count(state);
}

// The type names the source again; the output is always 2 bytes a sample.
BENCHMARK_CAPTURE(BM_AudioToS16, U8ToS16Row_C, U8ToS16Row_C, SAMPLE_U8);
BENCHMARK_CAPTURE(BM_AudioToS16, U8ToS16Row_SSE2, U8ToS16Row_SSE2, SAMPLE_U8);
BENCHMARK_CAPTURE(BM_AudioToS16, U8ToS16Row_AVX2, U8ToS16Row_AVX2, SAMPLE_U8);
BENCHMARK_CAPTURE(BM_AudioToS16, S24ToS16Row_C, S24ToS16Row_C, SAMPLE_S24);
BENCHMARK_CAPTURE(BM_AudioToS16, S24ToS16Row_SSE2, S24ToS16Row_SSE2, SAMPLE_S24);
BENCHMARK_CAPTURE(BM_AudioToS16, S24ToS16Row_AVX2, S24ToS16Row_AVX2, SAMPLE_S24);
BENCHMARK_CAPTURE(BM_AudioToS16, S32ToS16Row_C, S32ToS16Row_C, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioToS16, S32ToS16Row_SSE2, S32ToS16Row_SSE2, SAMPLE_S32);
BENCHMARK_CAPTURE(BM_AudioToS16, S32ToS16Row_AVX2, S32ToS16Row_AVX2, SAMPLE_S32);

}  // namespace
}  // namespace zf
