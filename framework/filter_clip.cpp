/*
 * Sends the requests a derived filter does not override straight to the child, with the arguments
 * as given.
 */
#include "framework/filter_clip.h"

namespace zf {

// info is read through the member child, which is declared first and so is already set; swapping
// the two declarations would dereference an empty handle.
FilterClip::FilterClip(const ClipRef& child) : child(child), info(this->child->Info()) {}

FrameRef FilterClip::FetchFrame(int32_t n, FrameEnvironment* env) { return child->FetchFrame(n, env); }

bool FilterClip::FieldParity(int32_t n) { return child->FieldParity(n); }

void FilterClip::FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) {
  child->FetchAudio(buffer, start, count, env);
}

void FilterClip::SetHints(int32_t, int32_t) {}

const StreamInfo& FilterClip::Info() { return info; }

}  // namespace zf
