/*
 * Manages a frame's buffer and lifetime: creation leaves the count at 0, so the first FrameRef
 * becomes the owner and the last release frees everything.
 */
#include "framework/video_frame.h"

#include <cstdlib>
#include <new>

namespace zf {

VideoFrame::~VideoFrame() {
  std::free(data);
  data = nullptr;
}

int32_t VideoFrame::PlaneOffset(int32_t plane) const {
  if (plane == PLANE_U) return offset_u;
  if (plane == PLANE_V) return offset_v;
  return offset_y;
}

int32_t VideoFrame::PlanePitch(int32_t plane) const {
  if (plane == PLANE_U || plane == PLANE_V) return pitch_uv;
  return pitch;
}

void VideoFrame::Release() {
  // fetch_sub returns the count before the decrement, so 1 marks the last holder; acquire-release
  // ordering makes the other holders' writes visible before the delete.
  if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

VideoFrame* CreateVideoFrame() {
  VideoFrame* frame = new VideoFrame;
  frame->data = static_cast<uint8_t*>(std::malloc(INITIAL_FRAME_BUFFER));
  frame->capacity = frame->data ? INITIAL_FRAME_BUFFER : 0;
  return frame;
}

}  // namespace zf
