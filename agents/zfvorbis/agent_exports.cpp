// The four functions the library imports, the open failure it looks up by
// name, and where the open stream was found to end, which hosts look up. They carry no handle: the agent holds one open stream for the
// whole process. No exception leaves them.

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "agents/zfvorbis/agent_stream.h"
#include "agents/zfvorbis/media_backend.h"
#include "agents/zfvorbis/open_failure.h"
#include "platform/debug_output.h"
#include "platform/settings_store.h"
#include "source/agent_api.h"

namespace {

constexpr char PATH_KEY[] = "Software\\zarfo\\Param\\path";

// Null while nothing is open, or when the last open failed: every delivery
// then returns 0.
std::unique_ptr<zf::AgentStream> open_stream;

// Why the stream was closed by a failure while it was open: every delivery
// after it fails for that reason, rather than looking like the stream's end.
const char* closed_by = "";

template <typename Body>
int Guarded(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    closed_by = "Out of memory; the stream is closed";
  } catch (const std::system_error& error) {
    // A thread that cannot be started has found no room for its stack.
    closed_by = error.code() == std::errc::resource_unavailable_try_again ? "Out of memory; the stream is closed"
                                                                          : "unexpected failure; the stream is closed";
  } catch (...) {
    closed_by = "unexpected failure; the stream is closed";
  }
  if (open_stream) {
    zf::DebugOutput("zfVorbis: %s\n", closed_by);
  } else {
    zf::ReportOpenFailure("%s", closed_by);
    closed_by = "";
  }
  open_stream.reset();
  return 0;
}

}  // namespace

extern "C" {

int v_vorbisfile_run_func(int title, int title_set, int audio, int subtitle, int* width, int* height, int fps,
                          int* audio_rate) {
  return Guarded([&] {
    open_stream.reset();
    closed_by = "";
    zf::ClearOpenFailure();
    std::string path;
    zf::ReadSettingText(PATH_KEY, &path);
    zf::OpenRequest request;
    request.title = title;
    request.title_set = title_set;
    request.audio = audio;
    request.subtitle = subtitle;
    request.width = *width;
    request.height = *height;
    request.fps = fps;
    request.audio_rate = *audio_rate;
    std::unique_ptr<zf::MediaBackend> backend = zf::OpenBackend(path, request);
    if (!backend) {
      if (*zf::OpenFailure() == '\0') zf::ReportOpenFailure("the source cannot be opened");
      return 0;
    }
    open_stream = std::make_unique<zf::AgentStream>(std::move(backend), fps);
    *width = open_stream->Format().width;
    *height = open_stream->Format().height;
    *audio_rate = open_stream->Format().audio_rate;
    return 1;
  });
}

void v_vorbisfile_skip_func(double seconds) {
  if (open_stream) open_stream->Seek(seconds);
}

int v_vorbisfile_transform_func(unsigned char** planes, int* width, int* height, short** audio, int* count) {
  return Guarded([&] {
    if (!open_stream) return 0;
    return open_stream->Deliver(planes, width, height, audio, count) ? 1 : 0;
  });
}

void v_vorbisfile_disconnect_func() { open_stream.reset(); }

const char* zfvorbis_open_failure() { return zf::OpenFailure(); }

const char* zfvorbis_delivery_failure() {
  if (!open_stream) return closed_by;
  const char* why = open_stream->Failure();
  return why ? why : "";
}

int zfvorbis_stream_end(int64_t* ticks) {
  const std::optional<int64_t> end = open_stream ? open_stream->End() : std::nullopt;
  if (!end || !ticks) return 0;
  *ticks = *end;
  return 1;
}

}  // extern "C"
