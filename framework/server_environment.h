#ifndef ZF_FRAMEWORK_SERVER_ENVIRONMENT_H_
#define ZF_FRAMEWORK_SERVER_ENVIRONMENT_H_

#include "framework/frame_environment.h"

namespace zf {

// The frame environment the host interface creates for every connect.
//
// Layouts: the planes start 16-byte aligned (the pad is taken from the
// buffer's address after any growth); the buffer grows to exactly the bytes
// needed. A layout that needs more than 2^31 - 1 bytes, or whose buffer
// cannot be grown, raises ClipError and leaves the frame's layout fields
// untouched, so no frame ever promises more room than its buffer has.
class ServerEnvironment : public FrameEnvironment {
 public:
  int32_t CpuFlags() override;
  void Report(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void CopyPlane(uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch, int32_t row_size,
                 int32_t height) override;
  void LayoutInterleaved(FrameRef frame, int32_t row_size, int32_t height, int32_t align) override;
  void NewFrame(FrameRef frame, const StreamInfo& info, int32_t align) override;
  void LayoutPlanar(FrameRef frame, int32_t width, int32_t height, int32_t align, bool u_first) override;
  bool SetChromaAlign(int32_t mode) override;

 private:
  bool chroma_align = false;
};

}  // namespace zf

#endif  // ZF_FRAMEWORK_SERVER_ENVIRONMENT_H_
