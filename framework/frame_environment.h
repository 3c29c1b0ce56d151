#ifndef ZF_FRAMEWORK_FRAME_ENVIRONMENT_H_
#define ZF_FRAMEWORK_FRAME_ENVIRONMENT_H_

#include <cstdint>

#include "framework/stream_info.h"
#include "framework/video_frame.h"

namespace zf {

// The service object of one connect, passed with every clip operation:
// processor features, diagnostics, plane copies and frame layouts. The frame
// arguments are passed by value: an operation holds its own reference while
// it runs; the frame is laid out in place.
class FrameEnvironment {
 public:
  virtual ~FrameEnvironment() = default;
  // The cached processor feature word (CPU_* bits).
  virtual int32_t CpuFlags() = 0;
  // Formats a diagnostic and writes it to the debugger output (DebugOutput's
  // rules); never fails.
  virtual void Report(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  // Copies `height` rows of `row_size` bytes into a frame that the next step
  // reads; a negative height or row size is reported and nothing is copied.
  virtual void CopyPlane(uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch,
                         int32_t row_size, int32_t height) = 0;
  virtual void LayoutInterleaved(FrameRef frame, int32_t row_size, int32_t height, int32_t align) = 0;
  // Lays `frame` out for a picture described by `info` (any of the five
  // colour formats), growing its buffer when needed.
  virtual void NewFrame(FrameRef frame, const StreamInfo& info, int32_t align) = 0;
  virtual void LayoutPlanar(FrameRef frame, int32_t width, int32_t height, int32_t align, bool u_first) = 0;
  // Mode 0 turns the chroma-alignment flag off, 1 on, any other leaves it;
  // returns the value it had before.
  virtual bool SetChromaAlign(int32_t mode) = 0;
};

}  // namespace zf

#endif  // ZF_FRAMEWORK_FRAME_ENVIRONMENT_H_
