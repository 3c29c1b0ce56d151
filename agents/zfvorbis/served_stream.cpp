/*
 * Serves one stream from open to close and turns exceptions into a return of 0 with a reason. Open
 * and Deliver run their work inside Guarded, which files the reason by whether a stream was held
 * at the time: as a delivery failure if so, else as an open failure. The pointer to the latest
 * opened stream is shared by all ServedStream objects; Close clears it only if it points to the
 * closing one.
 */
#include "agents/zfvorbis/served_stream.h"

#include <new>
#include <string>
#include <system_error>

#include "agents/zfvorbis/media_backend.h"
#include "platform/debug_output.h"
#include "platform/settings_store.h"

namespace zf {
namespace {

constexpr char PATH_KEY[] = "Software\\zarfo\\Param\\path";

const ServedStream* latest_opened = nullptr;

}  // namespace

const ServedStream* ServedStream::LatestOpened() { return latest_opened; }

void ServedStream::Close() {
  stream.reset();
  if (latest_opened == this) latest_opened = nullptr;
}

template <typename Body>
int ServedStream::Guarded(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // The reasons are string literals, so keeping one needs no memory just when memory has run
    // out.
    closed_by = "Out of memory; the stream is closed";
  } catch (const std::system_error& error) {
    // A thread that cannot be started has found no room for its stack.
    closed_by = error.code() == std::errc::resource_unavailable_try_again ? "Out of memory; the stream is closed"
                                                                          : "unexpected failure; the stream is closed";
  } catch (...) {
    closed_by = "unexpected failure; the stream is closed";
  }
  if (stream) {
    DebugOutput("zfVorbis: %s\n", closed_by);
  } else {
    ReportOpenFailure("%s", closed_by);
    // Emptied because this reason belongs to the open, not to a delivery.
    closed_by = "";
  }
  stream.reset();
  return 0;
}

int ServedStream::Open(const char* path, int title, int title_set, int audio, int subtitle, int* width, int* height,
                       int fps, int* audio_rate) {
  // Outside the guard, so that the reason of a failure it catches is this
  // open's too.
  const OpenFailureScope scope(open_failure);
  return Guarded([&] {
    stream.reset();
    closed_by = "";
    std::string source;
    if (path) {
      source = path;
    } else {
      ReadSettingText(PATH_KEY, &source);
    }
    OpenRequest request;
    request.title = title;
    request.title_set = title_set;
    request.audio = audio;
    request.subtitle = subtitle;
    request.width = *width;
    request.height = *height;
    request.fps = fps;
    request.audio_rate = *audio_rate;
    std::unique_ptr<MediaBackend> backend = OpenBackend(source, request);
    if (!backend) {
      // A reason already recorded says more than this general one, which only fills a gap.
      if (!OpenHasFailed()) ReportOpenFailure("the source cannot be opened");
      return 0;
    }
    stream = std::make_unique<AgentStream>(std::move(backend), fps);
    *width = stream->Format().width;
    *height = stream->Format().height;
    *audio_rate = stream->Format().audio_rate;
    // Set last, so that an open that fails leaves the earlier stream as the latest.
    latest_opened = this;
    return 1;
  });
}

void ServedStream::Seek(double seconds) {
  if (stream) stream->Seek(seconds);
}

int ServedStream::Deliver(unsigned char** planes, int* width, int* height, short** audio, int* count) {
  return Guarded([&] {
    // Returns 0 as at the stream's end; DeliveryFailure tells the two apart through `closed_by`.
    if (!stream) return 0;
    return stream->Deliver(planes, width, height, audio, count) ? 1 : 0;
  });
}

const char* ServedStream::DeliveryFailure() const {
  if (!stream) return closed_by;
  const char* why = stream->Failure();
  return why ? why : "";
}

}  // namespace zf
