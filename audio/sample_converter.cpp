#include "audio/sample_converter.h"

#include <cstring>
#include <new>
#include <utility>

#include "audio/kernels/from_float.h"
#include "audio/kernels/to_float.h"
#include "audio/kernels/to_s16.h"
#include "framework/clip_error.h"
#include "framework/cpu_features.h"
#include "framework/frame_environment.h"

namespace zf {
namespace {

constexpr int64_t LARGEST_BUFFER = INT32_MAX;
constexpr std::align_val_t BUFFER_ALIGN{16};

// The room a sample of the child takes in the sample buffer. A child whose
// sample type is none of the known codes declares 0 bytes (and is answered
// with silence); it gets the room of the widest known sample, so that
// whatever it writes stays inside the buffer.
int64_t SampleRoom(int32_t source_sample_bytes) { return source_sample_bytes > 0 ? source_sample_bytes : 4; }

}  // namespace

void SampleConverter::AlignedFree::operator()(uint8_t* p) const { ::operator delete[](p, BUFFER_ALIGN); }

SampleConverter::SampleConverter(const ClipRef& child, int32_t target)
    : FilterClip(child),
      source_type(static_cast<int8_t>(info.sample_type)),
      target_type(static_cast<int8_t>(target)),
      source_sample_bytes(info.BytesPerSample()) {
  info.sample_type = target_type;
}

void SampleConverter::GrowBuffers(int64_t count) {
  const int64_t channels = info.channels > 0 ? info.channels : 0;
  if (count > LARGEST_BUFFER || count * channels > LARGEST_BUFFER / 4) {
    throw ClipError{"SampleConverter: Audio request too large for the conversion buffers."};
  }
  const int64_t samples = count * channels;
  AlignedBlock samples_block(static_cast<uint8_t*>(
      ::operator new[](static_cast<size_t>(samples * SampleRoom(source_sample_bytes)), BUFFER_ALIGN, std::nothrow)));
  AlignedBlock floats_block(
      static_cast<uint8_t*>(::operator new[](static_cast<size_t>(samples * 4), BUFFER_ALIGN, std::nothrow)));
  if (!samples_block || !floats_block) {
    throw ClipError{"SampleConverter: Out of memory for the conversion buffers."};
  }
  sample_buffer = std::move(samples_block);
  float_buffer = std::move(floats_block);
  buffer_frames = static_cast<int32_t>(count);
}

void SampleConverter::FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) {
  if (count > buffer_frames) GrowBuffers(count);
  child->FetchAudio(sample_buffer.get(), start, count, env);

  // The buffers hold count x channels samples, which fit in 32 bits.
  const int32_t n = count > 0 && info.channels > 0 ? static_cast<int32_t>(count * info.channels) : 0;
  if (n == 0) return;
  const CpuFeatures cpu = FeaturesWith(env->CpuFlags());
  auto* out = static_cast<uint8_t*>(buffer);
  // A child of none of the known types wrote nothing the conversion could
  // read: whatever the low byte of its code says, it gives silence.
  if (source_sample_bytes == 0) {
    const int64_t target_bytes = info.BytesPerSample();
    std::memset(out, target_type == SAMPLE_U8 ? 0x80 : 0, static_cast<size_t>(n * target_bytes));
    return;
  }
  // Integer samples to 16-bit take both steps in one pass wherever a kernel
  // gives the bytes of the two forms the word picks.
  if (target_type == SAMPLE_S16) {
    if (const ToS16RowFn both_steps = PickToS16(source_type, cpu)) return both_steps(sample_buffer.get(), out, n);
  }
  const uint8_t* floats = sample_buffer.get();
  if (source_type != SAMPLE_F32) {
    uint8_t* to = target_type == SAMPLE_F32 ? out : float_buffer.get();
    PickToFloat(source_type, cpu)(sample_buffer.get(), to, n);
    floats = to;
  }
  if (target_type != SAMPLE_F32) {
    if (const FromFloatRowFn from_float = PickFromFloat(target_type, cpu)) {
      from_float(reinterpret_cast<const float*>(floats), out, n);
    }
  }
}

ClipRef CreateSampleConverter(const ClipRef& clip, int32_t accepted, int32_t target) {
  const StreamInfo& info = clip->Info();
  if (info.audio_rate == 0) return clip;
  if ((info.sample_type & (accepted | target)) != 0) return clip;
  return ClipRef(new SampleConverter(clip, target));
}

Value CreateAudio16(const Value& args, FrameEnvironment*) {
  return Value(CreateSampleConverter(args.ElementAt(0).GetClip(), SAMPLE_S16, SAMPLE_S16));
}

}  // namespace zf
