#ifndef ZF_SOURCE_AGENT_LINK_H_
#define ZF_SOURCE_AGENT_LINK_H_

#include "source/agent_api.h"
#include "source/conversion_params.h"

namespace zf {

// An agent source's way to its stream in the decoding agent. Where the
// agent offers streams with a handle, the link opens a stream of its own,
// which nothing done through another link changes. Otherwise it uses the
// agent's one stream for the process: opening it there takes that stream
// over from the link that had it, which can then no longer reach the agent
// (Claim raises).
class AgentLink {
 public:
  explicit AgentLink(const AgentFunctions& functions) : agent(functions) {}
  ~AgentLink() { Close(); }
  AgentLink(const AgentLink&) = delete;
  AgentLink& operator=(const AgentLink&) = delete;

  // Opens the stream with the selectors and the frame-rate index of
  // `params`, on the source the path setting names; `width`, `height` and
  // `audio_rate` go in and out as the agent's open call takes them.
  void Open(const ConversionParams& params, int* width, int* height, int* audio_rate);

  // Why the open failed, as the agent says it; null or empty when it
  // opened or the agent does not say.
  const char* OpenFailure() const;

  // Raises ClipError when a later link has taken the agent's one stream
  // over; does nothing for a stream of the link's own.
  void Claim() const;

  // The agent's seek and delivery calls, on this link's stream.
  void Seek(double seconds);
  bool Deliver(unsigned char** planes, int* width, int* height, short** audio, int* count);

  // Why the last Deliver returned false though the stream had not ended;
  // null or empty when it ended or the agent does not say.
  const char* DeliveryFailure() const;

  // Closes the stream, unless a later link has taken it over. Later calls
  // do nothing.
  void Close();

 private:
  bool OwnStreams() const { return agent.streams.Offered(); }

  const AgentFunctions agent;
  zfvorbis_stream* stream = nullptr;  // the link's own stream
  bool opened = false;                // Open was called and Close not yet
};

}  // namespace zf

#endif  // ZF_SOURCE_AGENT_LINK_H_
