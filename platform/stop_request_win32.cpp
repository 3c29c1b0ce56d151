#include "platform/stop_request.h"

#include <atomic>
#include <csignal>

namespace zf {
namespace {

// The C runtime calls the handler on a thread of its own, and sets the
// signal back to its default before it does.
std::atomic<bool> stop_requested{false};

void OnStopSignal(int) { stop_requested = true; }

}  // namespace

void WatchStopRequests() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGBREAK, OnStopSignal);
}

bool StopRequested() { return stop_requested; }

}  // namespace zf
