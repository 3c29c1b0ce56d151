// The six functions the host calls. Each runs under GuardedCall, so a
// failure reaches the host as -1 (or null) and the last-error text.

#include <cstddef>

#include "framework/clip_error.h"
#include "framework/server_environment.h"
#include "host/clip_slots.h"
#include "host/connect.h"
#include "host/guarded_call.h"
#include "host/host_api.h"
#include "host/last_error.h"

// The records are laid out for a 32-bit host.
static_assert(sizeof(ConnectInfo) == 56);
// Host and library share these records as raw memory, so a moved or resized field has to stop the
// build.
static_assert(offsetof(ConnectInfo, height) == 4);
static_assert(offsetof(ConnectInfo, rate_num) == 8);
static_assert(offsetof(ConnectInfo, rate_den) == 12);
static_assert(offsetof(ConnectInfo, fixed_words) == 16);
static_assert(offsetof(ConnectInfo, frame_count) == 32);
static_assert(offsetof(ConnectInfo, audio_rate) == 36);
static_assert(offsetof(ConnectInfo, sample_count) == 40);
static_assert(offsetof(ConnectInfo, sample_type) == 48);
static_assert(offsetof(ConnectInfo, channels) == 52);
static_assert(sizeof(SampleRange) == 16);
static_assert(offsetof(SampleRange, count) == 8);
#if defined(__i386__)
// PlaneView contains a pointer, so its 16 bytes hold only where pointers take 4; other targets
// skip these checks.
static_assert(sizeof(PlaneView) == 16);
static_assert(offsetof(PlaneView, height) == 4);
static_assert(offsetof(PlaneView, pitch) == 8);
static_assert(offsetof(PlaneView, address) == 12);
#endif

namespace zf {
namespace {

// The clip of a connected slot; raises ClipError for any other index.
Clip* ConnectedClip(int32_t slot) {
  // The range test comes first so that an index outside the table and a free slot get different
  // messages.
  if (slot < 0 || slot >= CLIP_SLOTS) throw ClipError{"Invalid clip slot"};
  if (!clip_slots.IsTaken(slot)) throw ClipError{"Clip slot not connected"};
  // The pointer is borrowed: the slot keeps the reference, so it is good only until that slot is
  // freed.
  return clip_slots.clips[slot].get();
}

FrameEnvironment* RequiredEnvironment(void* env) {
  if (!env) throw ClipError{"No environment given"};
  // A cast from void* adjusts nothing, so env must be the very pointer aac_initial returned, which
  // was a FrameEnvironment* before it became void*.
  return static_cast<FrameEnvironment*>(env);
}

}  // namespace
}  // namespace zf

using zf::GuardedCall;
using zf::last_error;

void* AAC_CALL aac_initial(void) {
  return GuardedCall<void*>(nullptr, [] {
    // The host holds the environment as an opaque pointer to the interface.
    zf::FrameEnvironment* env = new (std::nothrow) zf::ServerEnvironment;
    // The nothrow form returns null when memory runs out, which lets the failure carry this
    // message.
    if (!env) throw zf::ClipError{"Required vavizorize"};
    last_error.Clear();
    return static_cast<void*>(env);
  });
}

int32_t AAC_CALL aac_connect(void* env, int32_t /*reserved*/, ConnectInfo* info) {
  return GuardedCall<int32_t>(-1, [&] {
    const int32_t slot = zf::Connect(zf::RequiredEnvironment(env), info);
    // Reached only when the connect succeeded, so a failure's text survives until a later call
    // clears or replaces it.
    last_error.Clear();
    return slot;
  });
}

int32_t AAC_CALL aac_transfer(void* env, int32_t slot, int32_t n, PlaneView* views) {
  return GuardedCall<int32_t>(-1, [&] {
    zf::Clip* clip = zf::ConnectedClip(slot);
    zf::FrameEnvironment* environment = zf::RequiredEnvironment(env);
    if (!views) throw zf::ClipError{"No plane views given"};
    const int32_t width = clip->Info().width;
    const int32_t height = clip->Info().height;
    const zf::FrameRef frame = clip->FetchFrame(n, environment);
    // The views come out as Y, U, V for both YV12 and I420, since the frame's offsets already
    // account for the order in memory.
    const int32_t planes[3] = {zf::PLANE_Y, zf::PLANE_U, zf::PLANE_V};
    for (int k = 0; k < 3; ++k) {
      // Connect admits only 4:2:0 video, so chroma is halved both ways: a 640 by 480 picture gives
      // two chroma views of 320 by 240.
      views[k].width = k == 0 ? width : width >> 1;
      views[k].height = k == 0 ? height : height >> 1;
      views[k].pitch = frame->PlanePitch(planes[k]);
      // No pixels are copied; the address points into the frame's own buffer and is usable only
      // while that frame lives and keeps its layout.
      views[k].address = frame->ReadPtr(planes[k]);
    }
    last_error.Clear();
    return 0;
  });
}

int32_t AAC_CALL aac_getframe(void* env, int32_t slot, void* buffer, const SampleRange* range) {
  return GuardedCall<int32_t>(-1, [&] {
    zf::Clip* clip = zf::ConnectedClip(slot);
    zf::FrameEnvironment* environment = zf::RequiredEnvironment(env);
    if (!buffer) throw zf::ClipError{"No sample buffer given"};
    if (!range) throw zf::ClipError{"No sample range given"};
    // Connect has refused any audio that is not 16-bit, so the buffer receives samples of that
    // size.
    clip->FetchAudio(buffer, range->first, range->count, environment);
    last_error.Clear();
    return 0;
  });
}

int32_t AAC_CALL aac_disconnect(void* env, int32_t slot) {
  return GuardedCall<int32_t>(-1, [&] {
    // The environment ends here whatever the slot, and the text stays: a
    // host that ends its environment with slot -1 after a failed connect
    // still reads the connect's reason. A free slot or one outside 0 to 9
    // has nothing to release.
    if (slot >= 0 && slot < zf::CLIP_SLOTS) zf::clip_slots.Free(slot);
    delete static_cast<zf::FrameEnvironment*>(env);
    return 0;
  });
}

// Runs outside GuardedCall and clears nothing itself, as it only hands out the text that earlier
// failures left.
int32_t AAC_CALL aac_log(char* buffer, int32_t size) { return last_error.CopyTo(buffer, size); }
