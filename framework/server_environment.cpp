/*
 * Serves clip operations with the cached processor flags, diagnostics, plane copies and frame
 * layouts. NewFrame checks the picture description, settles the alignment and passes on to
 * LayoutPlanar or LayoutInterleaved. Both compute sizes in 64 bits, let PrepareBuffer grow the
 * buffer, and write the frame's fields last, because an earlier step may throw. The one piece of
 * state, the chroma-alignment flag, affects only planar layouts.
 */
#include "framework/server_environment.h"

#include <cstdarg>
#include <cstdlib>
#include <limits>

#include "framework/clip_error.h"
#include "framework/copy_rows.h"
#include "framework/cpu_features.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

// Capacity, pitches and plane offsets are stored as int32_t, so a larger layout could not be
// described.
constexpr int64_t LARGEST_BUFFER = std::numeric_limits<int32_t>::max();

// x rounded up to a multiple of a (a > 0), with division truncating toward zero.
int64_t RoundUp(int64_t x, int64_t a) { return ((x + a - 1) / a) * a; }

int64_t Largest(int64_t a, int64_t b) { return a > b ? a : b; }

// Grows the buffer of `frame` to exactly `bytes` when it holds fewer, then
// returns the pad that puts the first plane on a 16-byte boundary.
int32_t PrepareBuffer(VideoFrame& frame, int64_t bytes) {
  if (bytes > LARGEST_BUFFER) throw ClipError{"Filter Error: VideoFrame layout needs more than 2 GiB."};
  if (bytes > frame.capacity) {
    // A failed realloc leaves the old block allocated, so data and capacity still match when the
    // error is raised.
    void* grown = std::realloc(frame.data, static_cast<size_t>(bytes));
    if (!grown) throw ClipError{"Filter Error: Out of memory growing a VideoFrame buffer."};
    frame.data = static_cast<uint8_t*>(grown);
    frame.capacity = static_cast<int32_t>(bytes);
  }
  const auto address = reinterpret_cast<uintptr_t>(frame.data);
  // An address ending in 5 gives 11; the outer remainder turns the 16 of an aligned address into
  // 0.
  return static_cast<int32_t>((16 - address % 16) % 16);
}

}  // namespace

int32_t ServerEnvironment::CpuFlags() { return CachedCpuFlags(); }

void ServerEnvironment::Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  DebugOutputV(format, args);
  va_end(args);
}

void ServerEnvironment::CopyPlane(uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch,
                                  int32_t row_size, int32_t height) {
  bool sizes_valid = true;
  if (height < 0) {
    Report("Filter Error: Attempting to blit an image with negative height.");
    sizes_valid = false;
  }
  if (row_size < 0) {
    Report("Filter Error: Attempting to blit an image with negative row size.");
    sizes_valid = false;
  }
  // Every plane copied here lands in a frame that the next step reads.
  if (sizes_valid) CopyRowsFor(CopyTarget::READ_NEXT, dst, dst_pitch, src, src_pitch, row_size, height);
}

void ServerEnvironment::LayoutInterleaved(FrameRef frame, int32_t row_size, int32_t height, int32_t align) {
  // Callers pass a positive alignment; anything below 1 is taken as 16.
  const int64_t a = align >= 1 ? align : 16;
  const int64_t pitch = RoundUp(row_size, a);
  // The extra bytes, at least 64, leave room for the pad of up to 15. Row size 100, height 10 and
  // alignment 16 give pitch 112 and 1184 bytes.
  const int64_t bytes = pitch * height + 4 * Largest(a, 16);
  // The byte total does not cover this: with height 0 it stays small however large the pitch is.
  if (pitch > LARGEST_BUFFER) throw ClipError{"Filter Error: VideoFrame layout needs more than 2 GiB."};
  const int32_t pad = PrepareBuffer(*frame, bytes);
  frame->offset_y = pad;
  frame->pitch = static_cast<int32_t>(pitch);
  frame->row_size = row_size;
  frame->height = height;
}

void ServerEnvironment::NewFrame(FrameRef frame, const StreamInfo& info, int32_t align) {
  const int32_t type = info.pixel_type;
  if (type != PIXEL_RGB24 && type != PIXEL_RGB32 && type != PIXEL_YUY2 && type != PIXEL_YV12 &&
      type != PIXEL_I420) {
    // Reporting does not stop the layout; the sign bit of the type still picks the planar or
    // interleaved path.
    Report("Filter Error: Filter attempted to create VideoFrame with invalid pixel_type.");
  }
  if (info.IsPlanar()) {
    // A negative alignment passes through, since its sign selects a pitch rule in LayoutPlanar.
    if (align >= 0 && align <= 16) align = 16;
    if ((info.height & 1) != 0 || (info.width & 1) != 0) {
      Report("Filter Error: Attempted to request an YV12 frame that wasn't mod2 in width and height!");
    }
    const bool u_first = !info.IsType(PIXEL_YV12);
    LayoutPlanar(frame, info.width, info.height, align, u_first);
  } else {
    if ((info.width & 1) != 0 && info.IsType(PIXEL_YUY2)) {
      Report("Filter Error: Attempted to request an YUY2 frame that wasn't mod2 in width.");
    }
    // A negative alignment is taken as its size; a small positive one as 16.
    if (align < 0) {
      // Negating the smallest int32_t would overflow, so it becomes the largest value instead.
      align = align == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -align;
    } else if (align <= 16) {
      align = 16;
    }
    LayoutInterleaved(frame, info.RowBytes(), info.height, align);
  }
}

void ServerEnvironment::LayoutPlanar(FrameRef frame, int32_t width, int32_t height, int32_t align, bool u_first) {
  int64_t pitch = 0;
  int64_t pitch_uv = 0;
  int64_t extra_align = align;
  // A negative alignment rounds the luma pitch and halves it for chroma, whatever chroma_align
  // says.
  if (align < 0) {
    extra_align = -static_cast<int64_t>(align);
    pitch = RoundUp(width, extra_align);
    pitch_uv = (pitch + 1) >> 1;
  } else {
    // Callers pass 16 or more; anything below 1 is taken as 16.
    if (align < 1) extra_align = 16;
    // With the flag on, the chroma pitch itself is a multiple of the alignment. Width 100 at 16
    // gives chroma 64 and luma 128; with it off, luma is 112 and chroma 56.
    if (chroma_align) {
      pitch_uv = RoundUp((static_cast<int64_t>(width) + 1) >> 1, extra_align);
      pitch = 2 * pitch_uv;
    } else {
      pitch = RoundUp(width, extra_align);
      pitch_uv = (pitch + 1) >> 1;
    }
  }
  if (pitch > LARGEST_BUFFER) throw ClipError{"Filter Error: VideoFrame layout needs more than 2 GiB."};
  const int64_t luma_bytes = pitch * height;
  // Two chroma planes of half the height together take pitch_uv * height bytes.
  const int64_t bytes = (pitch + pitch_uv) * height + 4 * Largest(extra_align, 16);
  const int32_t pad = PrepareBuffer(*frame, bytes);
  const int64_t first_chroma = luma_bytes + pad;
  // For 100x10 with pitches 112 and 56 and no pad, the chroma planes start at 1120 and 1400.
  const int64_t second_chroma = luma_bytes + (height >> 1) * pitch_uv + pad;
  frame->offset_y = pad;
  frame->pitch = static_cast<int32_t>(pitch);
  frame->row_size = width;
  frame->height = height;
  frame->offset_u = static_cast<int32_t>(u_first ? first_chroma : second_chroma);
  frame->offset_v = static_cast<int32_t>(u_first ? second_chroma : first_chroma);
  frame->pitch_uv = static_cast<int32_t>(pitch_uv);
}

// The returned value, passed back as the mode, restores the earlier setting.
bool ServerEnvironment::SetChromaAlign(int32_t mode) {
  const bool previous = chroma_align;
  if (mode == 0) chroma_align = false;
  if (mode == 1) chroma_align = true;
  return previous;
}

}  // namespace zf
