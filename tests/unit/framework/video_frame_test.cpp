/*
 * Checks the state of a new frame, how plane selectors choose offsets and pitches, and that
 * handles share one frame by counting references.
 */
#include "framework/video_frame.h"

#include <gtest/gtest.h>

namespace zf {
namespace {

TEST(VideoFrame, NewFrameHasItsBufferAndNoLayout) {
  FrameRef frame(CreateVideoFrame());
  ASSERT_NE(frame->data, nullptr);
  EXPECT_EQ(frame->capacity, 4194304);
  EXPECT_EQ(frame->refs.load(), 1);  // the one handle
  // The OR is 0 only if every field is 0.
  EXPECT_EQ(frame->offset_y | frame->pitch | frame->row_size | frame->height | frame->offset_u |
                frame->offset_v | frame->pitch_uv,
            0);
}

TEST(VideoFrame, SelectorsOtherThanChromaGiveLuma) {
  FrameRef frame(CreateVideoFrame());
  // The fields are set by hand with distinct values, so a selector that picks the wrong plane
  // shows.
  frame->offset_y = 8;
  frame->pitch = 720;
  frame->offset_u = 1000;
  frame->offset_v = 2000;
  frame->pitch_uv = 360;
  EXPECT_EQ(frame->PlanePitch(3), 720);
  EXPECT_EQ(frame->PlaneOffset(0), 8);
  EXPECT_EQ(frame->PlanePitch(PLANE_U), 360);
  EXPECT_EQ(frame->ReadPtr(PLANE_V), frame->data + 2000);
  EXPECT_EQ(frame->WritePtr(PLANE_U), frame->data + 1000);
  EXPECT_EQ(frame->ReadPtr(PLANE_Y), frame->data + 8);
}

TEST(FrameRef, FrameLivesUntilTheLastHandle) {
  VideoFrame* raw = CreateVideoFrame();
  FrameRef first(raw);
  {
    FrameRef second(first);
    FrameRef third;
    third = second;
    third = third;
    EXPECT_EQ(raw->refs.load(), 3);
  }
  // Reading through raw is valid here because first still holds the frame.
  EXPECT_EQ(raw->refs.load(), 1);
  EXPECT_NE(raw->data, nullptr);
}

}  // namespace
}  // namespace zf
