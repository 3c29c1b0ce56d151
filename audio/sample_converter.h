#ifndef ZF_AUDIO_SAMPLE_CONVERTER_H_
#define ZF_AUDIO_SAMPLE_CONVERTER_H_

#include <cstdint>
#include <memory>

#include "framework/filter_clip.h"
#include "framework/value.h"

namespace zf {

// A filter that delivers its child's audio in another sample type, by way of
// 32-bit floats, and passes the video on untouched. Its Info is the child's
// with the target sample type.
//
// Each read converts exactly the samples the child returned for it, with the
// kernel forms the environment's flag word picks at that read. The two
// buffers (the child's samples, the floats) are allocated at the first read,
// replaced by larger ones when a read asks for more sample frames than they
// hold, and kept otherwise. A float source skips the first step (its samples
// are the floats), a float target the second (the floats go straight into
// the caller's buffer), and integer samples to 16-bit take both in one pass
// where a kernel gives the same bytes.
class SampleConverter : public FilterClip {
 public:
  // `target` is a SAMPLE_* code; only its low 8 bits are kept.
  SampleConverter(const ClipRef& child, int32_t target);

  // A child whose sample type is none of the SAMPLE_* codes gives silence.
  // Raises ClipError, leaving the buffers as they were and the child
  // unasked, when a read needs buffers beyond 2^31 - 1 bytes or when they
  // cannot be allocated.
  void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) override;

 private:
  struct AlignedFree {
    void operator()(uint8_t* p) const;
  };
  using AlignedBlock = std::unique_ptr<uint8_t[], AlignedFree>;

  void GrowBuffers(int64_t count);

  int8_t source_type;
  int8_t target_type;
  int32_t source_sample_bytes;
  AlignedBlock sample_buffer;
  AlignedBlock float_buffer;
  int32_t buffer_frames = 0;
};

// `clip` itself when it has no audio or when its sample type shares a bit
// with `accepted` or with `target`; otherwise a new SampleConverter over it.
ClipRef CreateSampleConverter(const ClipRef& clip, int32_t accepted, int32_t target);

// The create operation of the host's connect: args holds the clip; the
// result is a clip value delivering 16-bit samples where the clip's sample
// type can be converted.
Value CreateAudio16(const Value& args, FrameEnvironment* env);

}  // namespace zf

#endif  // ZF_AUDIO_SAMPLE_CONVERTER_H_
