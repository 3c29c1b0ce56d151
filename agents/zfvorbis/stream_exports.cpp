// The stream functions: each handle is a stream of its own. No exception
// leaves them.

#include <new>

#include "agents/zfvorbis/served_stream.h"
#include "source/agent_api.h"

// Holds the ServedStream by value, so deleting the handle also closes its stream.
struct zfvorbis_stream {
  zf::ServedStream served;
};

extern "C" {

zfvorbis_stream* zfvorbis_stream_open(const char* path, int title, int title_set, int audio, int subtitle, int* width,
                                      int* height, int fps, int* audio_rate) {
  auto* stream = new (std::nothrow) zfvorbis_stream;
  // The result of Open is dropped on purpose: a failed open still returns a handle, so that the
  // host can ask it for the reason, and must close it. Null means only that the handle could not
  // be allocated.
  if (stream) stream->served.Open(path, title, title_set, audio, subtitle, width, height, fps, audio_rate);
  return stream;
}

void zfvorbis_stream_seek(zfvorbis_stream* stream, double seconds) { stream->served.Seek(seconds); }

int zfvorbis_stream_deliver(zfvorbis_stream* stream, unsigned char** planes, int* width, int* height, short** audio,
                            int* count) {
  return stream->served.Deliver(planes, width, height, audio, count);
}

void zfvorbis_stream_close(zfvorbis_stream* stream) { delete stream; }

// The text lies inside the handle, so it must be read before the close.
const char* zfvorbis_stream_open_failure(zfvorbis_stream* stream) { return stream->served.OpenFailure(); }

const char* zfvorbis_stream_delivery_failure(zfvorbis_stream* stream) { return stream->served.DeliveryFailure(); }

}  // extern "C"
