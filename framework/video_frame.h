#ifndef ZF_FRAMEWORK_VIDEO_FRAME_H_
#define ZF_FRAMEWORK_VIDEO_FRAME_H_

#include <atomic>
#include <cstdint>

#include "framework/intrusive_ref.h"

namespace zf {

// Plane selectors; every other value selects the luma plane.
inline constexpr int32_t PLANE_Y = 1;
inline constexpr int32_t PLANE_U = 2;
inline constexpr int32_t PLANE_V = 4;

// Bytes of the buffer every new frame receives.
inline constexpr int32_t INITIAL_FRAME_BUFFER = 4194304;

// A reference-counted picture in one heap block: one plane for interleaved
// formats, luma and two chroma planes for planar 4:2:0. The frame
// environment lays it out (offsets, pitches, sizes) and grows the buffer;
// the buffer never shrinks.
struct VideoFrame {
  std::atomic<int32_t> refs{0};
  uint8_t* data = nullptr;  // owned heap block, or null
  int32_t capacity = 0;     // bytes allocated at data
  int32_t offset_y = 0;     // luma (or only) plane; the alignment pad, 0 to 15
  int32_t pitch = 0;
  int32_t row_size = 0;  // picture bytes in one luma row
  int32_t height = 0;    // luma rows
  int32_t offset_u = 0;
  int32_t offset_v = 0;
  int32_t pitch_uv = 0;  // 0 until the frame is first laid out as planar

  VideoFrame() = default;
  VideoFrame(const VideoFrame&) = delete;
  VideoFrame& operator=(const VideoFrame&) = delete;
  ~VideoFrame();

  int32_t PlaneOffset(int32_t plane) const;
  int32_t PlanePitch(int32_t plane) const;
  const uint8_t* ReadPtr(int32_t plane) const { return data + PlaneOffset(plane); }
  uint8_t* WritePtr(int32_t plane) { return data + PlaneOffset(plane); }

  void AddRef() { refs.fetch_add(1, std::memory_order_relaxed); }
  // The call that brings the count to 0 frees the buffer and the frame.
  void Release();
};

// A new frame with no layout and a buffer of INITIAL_FRAME_BUFFER bytes (no
// buffer and capacity 0 when that allocation fails). Its count is 0.
VideoFrame* CreateVideoFrame();

// A handle holding one counted reference to a frame, or nothing.
using FrameRef = IntrusiveRef<VideoFrame>;

}  // namespace zf

#endif  // ZF_FRAMEWORK_VIDEO_FRAME_H_
