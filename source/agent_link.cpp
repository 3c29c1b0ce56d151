#include "source/agent_link.h"

#include "framework/clip_error.h"

namespace zf {
namespace {

// The link whose stream the agent's handle-free functions serve: they have
// one stream for the process.
const AgentLink* handle_free_owner = nullptr;

}  // namespace

void AgentLink::Open(const ConversionParams& params, int* width, int* height, int* audio_rate) {
  Close();
  opened = true;
  if (OwnStreams()) {
    stream = agent.streams.open(nullptr, params.title, params.title_set, params.audio, params.subtitle, width, height,
                                params.fps, audio_rate);
    return;
  }
  agent.run(params.title, params.title_set, params.audio, params.subtitle, width, height, params.fps, audio_rate);
  handle_free_owner = this;
}

const char* AgentLink::OpenFailure() const {
  if (OwnStreams()) return stream ? agent.streams.open_failure(stream) : "out of memory";
  return agent.open_failure ? agent.open_failure() : nullptr;
}

// What the handle-free stream opens is read from the settings the latest
// connect wrote: once a later link has opened it, this one cannot have its
// own stream back.
void AgentLink::Claim() const {
  if (!OwnStreams() && handle_free_owner != this) {
    throw ClipError{"AgentSource: A later connect has taken over the decoding agent; this clip can only give "
                    "what it holds."};
  }
}

void AgentLink::Seek(double seconds) {
  if (!OwnStreams()) {
    agent.skip(seconds);
  } else if (stream) {
    agent.streams.seek(stream, seconds);
  }
}

bool AgentLink::Deliver(unsigned char** planes, int* width, int* height, short** audio, int* count) {
  if (!OwnStreams()) return agent.transform(planes, width, height, audio, count) != 0;
  return stream && agent.streams.deliver(stream, planes, width, height, audio, count) != 0;
}

const char* AgentLink::DeliveryFailure() const {
  if (!OwnStreams()) return agent.delivery_failure ? agent.delivery_failure() : nullptr;
  return stream ? agent.streams.delivery_failure(stream) : nullptr;
}

void AgentLink::Close() {
  if (!opened) return;
  opened = false;
  if (OwnStreams()) {
    if (stream) agent.streams.close(stream);
    stream = nullptr;
  } else if (handle_free_owner == this) {
    agent.disconnect();
    handle_free_owner = nullptr;
  }
}

}  // namespace zf
