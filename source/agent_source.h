#ifndef ZF_SOURCE_AGENT_SOURCE_H_
#define ZF_SOURCE_AGENT_SOURCE_H_

#include <cstdint>

#include "framework/clip.h"
#include "framework/frame_environment.h"
#include "framework/value.h"
#include "source/agent_api.h"
#include "source/agent_link.h"
#include "source/audio_ring.h"
#include "source/conversion_params.h"
#include "source/picture_ring.h"

namespace zf {

// The largest picture width or height the source accepts from the agent.
inline constexpr int32_t MAX_PICTURE_SIDE = 32768;

// The clip at the bottom of every chain: planar 4:2:0 pictures (PIXEL_I420)
// and 16-bit stereo audio from the decoding agent. Frame n is the picture
// on screen at start + n frame periods, sample frame s the sound at
// start + s / audio_rate, for requests in any order: the source knows where
// the agent stands, reads on when the next delivery is wanted, and seeks
// the agent for anything else. Every delivery brings one picture with its
// audio: what frame requests take for audio requests waits in the audio
// ring, and the other way round in the picture ring, both numbered exactly.
//
// Each source has a stream of its own where the agent offers streams with
// a handle (AgentLink). Otherwise the agent holds one stream for the
// process: once a later source has opened it, a request of this one that
// needs the agent raises ClipError; what the rings hold is still served.
class AgentSource : public Clip {
 public:
  // Opens the agent with `params` (title, title set, audio, subtitle, fps),
  // seeks it to params.start, derives rate and counts from fps and the span
  // from start to end, and takes the first delivery. Raises ClipError, with
  // the agent closed again and nothing left allocated, when a buffer cannot
  // be allocated, when the agent cannot open the source (with the agent's
  // reason where it gives one), when the agent reports a picture side
  // outside 1 to MAX_PICTURE_SIDE (0 x 0 is a source without video) or a
  // negative audio rate, when the source has neither video nor audio, when
  // the span is negative or has more frames than 32 bits count (which also
  // bounds the sample count far below 2^63), and when nothing is delivered
  // at the start.
  AgentSource(const ConversionParams& params, FrameEnvironment* env, const AgentFunctions& functions);
  // Closes the agent's stream, unless a later source has taken it over.
  ~AgentSource() override;

  // The source's one frame, holding picture n (0 to frame_count - 1). From
  // the picture ring when it holds n, from the next delivery when n is
  // next or a few frames ahead (their audio goes to the audio ring), after
  // a seek otherwise. Past the stream's last picture, once the deliveries
  // have reached it, the frame shows that last picture. Raises ClipError
  // for a frame outside the clip, for a source without video, and when the
  // agent delivers nothing after a seek. A delivered picture whose size is
  // not the declared one is reported and shown black.
  FrameRef FetchFrame(int32_t n, FrameEnvironment* env) override;
  bool FieldParity(int32_t n) override;
  // Writes `count` sample frames (4 bytes each) from sample `start`: from
  // the audio ring, from further deliveries (whose pictures go to the
  // picture ring), or after a seek. Silence where the clip has no sound:
  // before sample 0, from sample_count on, after the stream's sound ends,
  // and for a source without audio. A count of 0 or less writes nothing; a
  // count whose bytes cannot be addressed raises ClipError. An agent chunk
  // with a negative count or more bytes than the ring holds is reported and
  // taken as no audio; a trailing partial sample frame of a chunk is dropped.
  void FetchAudio(void* buffer, int64_t start, int64_t count, FrameEnvironment* env) override;
  void SetHints(int32_t a, int32_t b) override;
  const StreamInfo& Info() override;

 private:
  struct Delivery;

  void OpenAgent(int* width, int* height, int* audio_rate);
  void Describe(int width, int height, int audio_rate, FrameEnvironment* env);
  bool Transform(Delivery* delivery);
  int64_t NextFrame() const;
  int64_t NextSample() const;
  int64_t SeekSampleOf(int64_t frame) const;
  int64_t SeekFrameOf(int64_t sample) const;
  void SeekFrame(int64_t frame);
  bool IsNearAhead(int64_t frames) const;
  bool IsNearAheadSample(int64_t samples) const;
  int64_t AudioBytes(const Delivery& delivery, FrameEnvironment* env) const;
  void KeepAudio(const Delivery& delivery, FrameEnvironment* env);
  void KeepDelivery(const Delivery& delivery, FrameEnvironment* env);
  void ReportPictureSize(const Delivery& delivery, FrameEnvironment* env) const;
  void ShowDelivery(const Delivery& delivery, FrameEnvironment* env);
  void ShowPicture(const PicturePlanes& planes, FrameEnvironment* env);
  void ShowBlack(FrameEnvironment* env);
  bool ReadFrame(int64_t n, FrameEnvironment* env);
  // Tells the host, once, where the source ends and how many frames repeat
  // its last picture.
  void ReportEnd(FrameEnvironment* env);
  void SkipAudioTo(int64_t start);
  void TakeAudio(uint8_t* dst, int64_t bytes);
  void ServeAudio(uint8_t* dst, int64_t at, int64_t count, FrameEnvironment* env);

  AgentLink agent;
  const ConversionParams params;
  PictureRing pictures;
  AudioRing audio;
  FrameRef output_frame;
  StreamInfo info{};
  uint32_t ticks_per_frame = 0;
  int64_t shown_frame = -1;        // the frame output_frame holds; -1 for black
  int64_t end_frame = INT64_MAX;   // the first frame without a picture, once known
  bool end_reported = false;       // the frames past it have been told of
  int64_t end_sample = INT64_MAX;  // the first sample frame after the sound, once known
  bool after_seek = false;         // no delivery made since the last seek
};

// The create operation of the agent source: element 0 of `args` is the path
// text, which the source does not use (the agent reads it itself). Returns
// a clip value holding a new AgentSource on the imported agent functions
// and the conversion parameters read for this connect.
Value CreateAgentSource(const Value& args, FrameEnvironment* env);

// The same on the agent functions given.
Value CreateAgentSourceWith(const Value& args, FrameEnvironment* env, const AgentFunctions& agent);

}  // namespace zf

#endif  // ZF_SOURCE_AGENT_SOURCE_H_
