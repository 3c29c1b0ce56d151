#ifndef ZF_AGENTS_ZFVORBIS_MEDIA_BACKEND_H_
#define ZF_AGENTS_ZFVORBIS_MEDIA_BACKEND_H_

// Where the agent's pictures and samples come from. The agent keeps the
// timing (which picture and which run of samples each delivery carries, and
// where a seek lands); a backend only answers "picture k" and "samples a to
// b" of its stream. Requests move forward one picture and one run of samples
// at a time, except after a seek, which may jump either way.
//
// A new source of media is one MediaBackend subclass plus one line in
// OpenBackend that recognises its paths.

#include <cstdint>
#include <memory>
#include <string>

#include "agents/zfvorbis/delivery_clock.h"
#include "source/agent_api.h"

namespace zf {

// The values the agent's open call receives: the stream selectors, and the
// picture size, frame-rate index and audio rate the caller proposes.
struct OpenRequest {
  int title = 0;
  int title_set = 0;
  int audio = 0;
  int subtitle = 0;
  int width = 720;
  int height = 480;
  int fps = 0;  // index into FRAME_RATE_TABLE
  int audio_rate = 48000;
};

// What an opened stream is: picture size (both even, at least 2; 0 x 0 for
// sound without pictures) and audio rate in sample frames per second (0: no
// audio). Audio is always stereo.
struct StreamFormat {
  int width = 0;
  int height = 0;
  int audio_rate = 0;
};

// One picture's storage, planar 4:2:0 and packed: y holds width x height
// bytes, u and v (width / 2) x (height / 2) bytes each, rows back to back.
struct PicturePlanes {
  uint8_t* y = nullptr;
  uint8_t* u = nullptr;
  uint8_t* v = nullptr;
};

class MediaBackend {
 public:
  MediaBackend(const MediaBackend&) = delete;
  MediaBackend& operator=(const MediaBackend&) = delete;
  virtual ~MediaBackend() = default;

  // The stream's format; fixed for the backend's life.
  virtual StreamFormat Format() const = 0;

  // Writes the picture `picture` asks for (its index, 0 = the first
  // picture of the stream, or the one on screen at its instant) into
  // `*planes`; or, where the backend holds it laid out so already, points
  // `*planes` at its own, which stay as they are until the next call. False
  // when the stream has no such picture (its end, or a failure the backend
  // has said through DebugOutput); the agent then reports that nothing more
  // can be delivered.
  virtual bool ReadPicture(const PictureRequest& picture, PicturePlanes* planes) = 0;

  // Writes `frames` stereo sample frames, left and right interleaved,
  // beginning with sample frame `first` (0 = the first of the stream), into
  // `samples`. Where the stream has no samples (past its end) it writes
  // silence. Not called when the audio rate is 0.
  virtual void ReadAudio(int64_t first, int32_t frames, int16_t* samples) = 0;

  // Why the last ReadPicture or ReadAudio could not give what the stream
  // holds there (memory ran out), as one line of text; null when nothing
  // failed: a false ReadPicture is then the stream's end. The next call
  // tries again.
  virtual const char* Failure() const { return nullptr; }

  // What a host may know of the stream beyond its format (SourceFacts,
  // `size` left as it is): here the format, and the rest unknown; a backend
  // that knows more says it. May read the source (to find where it ends),
  // but leaves the stream where it was.
  virtual void Describe(SourceFacts* facts);

 protected:
  MediaBackend() = default;
};

// Opens the backend that serves `path`. Null when no backend serves it or
// the one that does cannot open it; the reason has then gone to DebugOutput.
std::unique_ptr<MediaBackend> OpenBackend(const std::string& path, const OpenRequest& request);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_MEDIA_BACKEND_H_
