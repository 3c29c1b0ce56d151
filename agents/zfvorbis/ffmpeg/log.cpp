#include "agents/zfvorbis/ffmpeg/log.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/picture_pool.h"
#include "platform/debug_output.h"

namespace zf {
namespace {

constexpr int LINE_BYTES = 1024;

// Routes alive: the first one in sets the route, the last one out restores
// the libraries' own printing.
std::atomic<int> routes{0};

std::atomic<uint64_t> allocation_failures{0};
thread_local uint64_t allocation_failures_here = 0;

// The libraries' words for an allocation that failed, in their errors.
bool SaysAllocationFailed(const char* line) {
  for (const char* words : {"alloc", "Alloc", "out of memory", "Out of memory"}) {
    if (std::strstr(line, words)) return true;
  }
  return false;
}

// Whether 16 MiB cannot be had (asked for, never touched), just as an error
// is told: some decoders turn a failed allocation into "invalid data" and
// say only that, so an error while memory is that short is taken for one.
bool MemoryRunsShort() {
  const std::unique_ptr<char[]> probe(new (std::nothrow) char[size_t{16} << 20]);
  return !probe;
}

// Called from the decoders' threads too; everything it uses is its own.
void ForwardLibraryMessage(void* source, int level, const char* format, va_list args) {
  if (level > AV_LOG_WARNING) return;
  char line[LINE_BYTES];
  int print_prefix = 1;
  av_log_format_line2(source, level, format, args, line, sizeof line, &print_prefix);
  if (level <= AV_LOG_ERROR && (SaysAllocationFailed(line) || MemoryRunsShort())) {
    allocation_failures.fetch_add(1);
    ++allocation_failures_here;
    // A decoder's threads decode with copies of its context.
    if (source && *static_cast<const AVClass* const*>(source) == avcodec_get_class()) {
      NoteAllocationFailure(static_cast<AVCodecContext*>(source));
    }
  }
  DebugOutput("zfVorbis: %s", line);
}

}  // namespace

uint64_t LibraryAllocationFailures() { return allocation_failures.load(); }

uint64_t AllocationFailuresOnThisThread() { return allocation_failures_here; }

LibraryLogRoute::LibraryLogRoute() {
  if (routes.fetch_add(1) == 0) av_log_set_callback(ForwardLibraryMessage);
}

LibraryLogRoute::~LibraryLogRoute() {
  if (routes.fetch_sub(1) == 1) av_log_set_callback(av_log_default_callback);
}

}  // namespace zf
