#ifndef ZF_AGENTS_ZFVORBIS_SERVED_STREAM_H_
#define ZF_AGENTS_ZFVORBIS_SERVED_STREAM_H_

#include <cstdint>
#include <memory>
#include <optional>

#include "agents/zfvorbis/agent_stream.h"
#include "agents/zfvorbis/open_failure.h"

namespace zf {

// One stream as the exported functions serve it, with everything that
// belongs to it: the open stream, why its open failed, and why it was
// closed by a failure. The four handle-free functions serve one of these
// for the whole process; each stream handle is another, and no stream
// touches another's state. No exception leaves these operations.
class ServedStream {
 public:
  ServedStream() = default;
  ~ServedStream() { Close(); }
  ServedStream(const ServedStream&) = delete;
  ServedStream& operator=(const ServedStream&) = delete;

  // Closes what was open and opens the source at `path`, or at the path
  // setting when `path` is null, with the arguments of
  // v_vorbisfile_run_func. 1 when it opened; 0 when it did not, with the
  // reason in OpenFailure, and every delivery then returns 0.
  int Open(const char* path, int title, int title_set, int audio, int subtitle, int* width, int* height, int fps,
           int* audio_rate);

  // As v_vorbisfile_skip_func and v_vorbisfile_transform_func, on this
  // stream.
  void Seek(double seconds);
  int Deliver(unsigned char** planes, int* width, int* height, short** audio, int* count);

  // Closes the stream; nothing is delivered until the next open.
  void Close();

  // Where the stream was found to end as it was read (AgentStream::End);
  // none while no end has been met or nothing is open.
  std::optional<int64_t> End() const { return stream ? stream->End() : std::nullopt; }

  // The stream the latest open that succeeded opened, of all the served
  // streams, while it lives: a host that connects one clip asks it about
  // its clip's stream, whichever open function the library called.
  static const ServedStream* LatestOpened();

  // Why the last open failed; empty when it opened.
  const char* OpenFailure() const { return open_failure; }

  // Why the last delivery returned 0 though the stream had not ended;
  // empty when it delivered or the stream ended there.
  const char* DeliveryFailure() const;

 private:
  template <typename Body>
  int Guarded(Body&& body);

  // Null while nothing is open, or when the last open failed.
  std::unique_ptr<AgentStream> stream;
  // Why the stream was closed by a failure while it was open: every
  // delivery after it fails for that reason, rather than looking like the
  // stream's end.
  const char* closed_by = "";
  char open_failure[OPEN_FAILURE_BYTES] = "";
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_SERVED_STREAM_H_
