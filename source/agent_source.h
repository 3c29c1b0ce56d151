#ifndef ZF_SOURCE_AGENT_SOURCE_H_
#define ZF_SOURCE_AGENT_SOURCE_H_

#include <cstdint>

#include "framework/clip.h"
#include "framework/frame_environment.h"
#include "framework/value.h"
#include "source/agent_api.h"
#include "source/audio_ring.h"
#include "source/picture_ring.h"

namespace zf {

// Ticks of 100 ns in one second: the time unit of the source's arithmetic.
inline constexpr int64_t TICKS_PER_SECOND = 10000000;

// The largest picture width or height the source accepts from the agent.
inline constexpr int32_t MAX_PICTURE_SIDE = 32768;

// The clip at the bottom of every chain: planar 4:2:0 pictures (PIXEL_I420)
// and 16-bit stereo audio from the decoding agent, numbered from the first
// delivery after the start position. The agent only goes forward or seeks,
// and every delivery brings one picture with its audio: what frame requests
// take for audio requests waits in the audio ring, and the other way round
// in the picture ring.
class AgentSource : public Clip {
 public:
  // Opens the agent with the conversion parameters (title, title set, audio,
  // subtitle, fps), seeks it to `start` and derives rate, frame count and
  // sample count from fps and the span from start to end. The path is not
  // used: the agent learns what to open by itself. Raises ClipError when a
  // buffer cannot be allocated (the agent is then not opened) or when the
  // agent reports a width or height outside 1 to MAX_PICTURE_SIDE (the agent
  // is closed again); nothing stays allocated.
  AgentSource(const char* path, FrameEnvironment* env, const AgentFunctions& functions);
  // Closes the agent.
  ~AgentSource() override;

  // The source's one frame, holding picture n. A request for the next
  // picture takes it from the picture ring or the agent, one further ahead
  // seeks the agent, an earlier one (and every request after the stream
  // ended) gets the last picture again: black, at the declared size, before
  // the first. A delivered picture whose size is not the declared one is
  // reported and shown black.
  FrameRef FetchFrame(int32_t n, FrameEnvironment* env) override;
  bool FieldParity(int32_t n) override;
  // Writes `count` sample frames (4 bytes each) from sample `start`: from the
  // audio ring, from further deliveries (whose pictures go to the picture
  // ring), or after a seek when `start` lies beyond everything taken; any
  // count comes back whole. Silence once the stream has ended, for a start
  // before the oldest sample still held or still to come, and for a source
  // without audio. A count of 0 or less writes nothing. An agent chunk with
  // a negative count or more bytes than the ring holds is reported and taken
  // as no audio; a trailing partial sample frame of a chunk is dropped.
  void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) override;
  void SetHints(int32_t a, int32_t b) override;
  const StreamInfo& Info() override;

  // The state behind the requests, for inspection.
  const PictureRing& Pictures() const { return pictures; }
  const AudioRing& Audio() const { return audio; }
  bool EndOfStream() const { return end_of_stream; }
  bool RenumberAudio() const { return renumber_audio; }
  bool RenumberPictures() const { return renumber_pictures; }
  int64_t SpanTicks() const { return span_ticks; }

 private:
  struct Delivery;

  bool Transform(Delivery* delivery);
  bool FitsStream(const Delivery& delivery) const;
  int64_t AudioBytes(const Delivery& delivery, FrameEnvironment* env) const;
  void ReportPictureSize(const Delivery& delivery, FrameEnvironment* env) const;
  void ShowDelivery(const Delivery& delivery, FrameEnvironment* env);
  void ShowPicture(const PicturePlanes& planes, FrameEnvironment* env);
  void ShowBlack(FrameEnvironment* env);
  void ReadNextDelivery(FrameEnvironment* env);
  void SeekPicture(int64_t n, FrameEnvironment* env);
  void SkipAudioTo(int64_t start);
  void TakeAudio(uint8_t* dst, int64_t bytes);
  void FillAhead(uint8_t* dst, int64_t done, int64_t bytes, FrameEnvironment* env);
  void SeekAudio(uint8_t* dst, int64_t start, int64_t bytes, FrameEnvironment* env);

  const AgentFunctions agent;
  PictureRing pictures;
  bool end_of_stream = false;
  bool renumber_audio = false;
  FrameRef output_frame;
  int64_t span_ticks = 0;
  AudioRing audio;
  bool renumber_pictures = false;
  StreamInfo info{};
};

// The create operation the host connects with: element 0 of `args` is the
// path text (null when it is not a string). Returns a clip value holding an
// AlignPlanar over a new AgentSource on the imported agent functions.
Value CreateAgentSource(const Value& args, FrameEnvironment* env);

// The same on the agent functions given.
Value CreateAgentSourceWith(const Value& args, FrameEnvironment* env, const AgentFunctions& agent);

}  // namespace zf

#endif  // ZF_SOURCE_AGENT_SOURCE_H_
