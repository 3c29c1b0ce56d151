// The four functions the library imports, the open and delivery failures
// it looks up by name, and where the latest stream opened was found to end,
// which hosts look up. They carry no handle: the agent holds one open
// stream for them for the whole process, apart from the streams with a
// handle (stream_exports.cpp). No exception leaves them.

#include <cstdint>
#include <optional>

#include "agents/zfvorbis/served_stream.h"
#include "source/agent_api.h"

namespace {

zf::ServedStream handle_free_stream;

}  // namespace

extern "C" {

int v_vorbisfile_run_func(int title, int title_set, int audio, int subtitle, int* width, int* height, int fps,
                          int* audio_rate) {
  return handle_free_stream.Open(nullptr, title, title_set, audio, subtitle, width, height, fps, audio_rate);
}

void v_vorbisfile_skip_func(double seconds) { handle_free_stream.Seek(seconds); }

int v_vorbisfile_transform_func(unsigned char** planes, int* width, int* height, short** audio, int* count) {
  return handle_free_stream.Deliver(planes, width, height, audio, count);
}

void v_vorbisfile_disconnect_func() { handle_free_stream.Close(); }

const char* zfvorbis_open_failure() { return handle_free_stream.OpenFailure(); }

const char* zfvorbis_delivery_failure() { return handle_free_stream.DeliveryFailure(); }

int zfvorbis_stream_end(int64_t* ticks) {
  const zf::ServedStream* latest = zf::ServedStream::LatestOpened();
  const std::optional<int64_t> end = latest ? latest->End() : std::nullopt;
  if (!end || !ticks) return 0;
  *ticks = *end;
  return 1;
}

}  // extern "C"
