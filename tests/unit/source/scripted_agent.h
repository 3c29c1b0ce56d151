#ifndef ZF_TESTS_UNIT_SOURCE_SCRIPTED_AGENT_H_
#define ZF_TESTS_UNIT_SOURCE_SCRIPTED_AGENT_H_

// A decoding agent for tests: it serves deliveries whose sizes the test
// scripts and whose content is a fixed function of the delivery's index, and
// records every call the source makes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "source/agent_api.h"

namespace zf::test {

// One call into the agent, with its arguments.
struct AgentCall {
  enum Kind { RUN, SKIP, TRANSFORM, DISCONNECT };
  Kind kind = RUN;
  // RUN: the open arguments and the values width, height and audio rate
  // pointed to on entry.
  int title = 0, title_set = 0, audio = 0, subtitle = 0, fps = 0;
  int width_in = 0, height_in = 0, rate_in = 0;
  double seconds = 0;     // SKIP
  int64_t delivery = -1;  // TRANSFORM: index of the delivery served, -1 when it returned 0

  static AgentCall Skip(double seconds) { return {SKIP, 0, 0, 0, 0, 0, 0, 0, 0, seconds, -1}; }
  static AgentCall Transform(int64_t delivery) { return {TRANSFORM, 0, 0, 0, 0, 0, 0, 0, 0, 0, delivery}; }
  bool operator==(const AgentCall&) const = default;
};

struct AgentScript {
  // What the open call writes; unset leaves the caller's value.
  std::optional<int> width, height, audio_rate;
  // The stream ends after this many deliveries: later transforms return 0.
  int64_t deliveries = INT64_MAX;
  // A seek to t seconds moves to delivery floor(t * pictures_per_second).
  double pictures_per_second = 25.0;
  // 16-bit audio values of delivery k; unset: 3200.
  std::function<int(int64_t k)> audio_values;
  // Picture size of delivery k; unset: the size the open call left.
  std::function<void(int64_t k, int* width, int* height)> picture_size;
  // What the agent's open-failure export says; unset: the agent lacks it.
  std::optional<std::string> open_failure;
  // Whether the transform for delivery k fails (returns 0, its
  // delivery-failure export saying "Out of memory", the position staying
  // put) at this call; unset: none fails and the agent lacks the export.
  std::function<bool(int64_t k)> fails;
};

// The agent in force while it lives (one at a time): Functions() binds the
// source to it. Each plane and the audio of a delivery are separate blocks
// of exactly the delivered size, so that a read past them shows under the
// address sanitizer.
class ScriptedAgent {
 public:
  explicit ScriptedAgent(AgentScript script = {});
  ~ScriptedAgent();
  ScriptedAgent(const ScriptedAgent&) = delete;
  ScriptedAgent& operator=(const ScriptedAgent&) = delete;

  AgentFunctions Functions() const;

  const std::vector<AgentCall>& Calls() const { return calls; }
  int CountOf(AgentCall::Kind kind) const;
  void ClearCalls() { calls.clear(); }
  // The delivery the next transform serves.
  int64_t Position() const { return position; }
  const AgentScript& Script() const { return script; }

  // The content of delivery k: byte i of plane 0 (Y), 1 (U) or 2 (V), and
  // audio value j.
  static uint8_t PictureByte(int64_t k, int plane, int64_t i);
  static int16_t AudioValue(int64_t k, int64_t j);
  // Values first to first + n - 1 of the audio of delivery k.
  static void FillAudio(int64_t k, int64_t first, int16_t* out, size_t n);
  // The delivery a seek to `seconds` moves to.
  static int64_t DeliveryAt(double seconds, double pictures_per_second);
  // The audio values and picture size of delivery k under `script`, with the
  // open size open_width x open_height.
  static int AudioValuesOf(const AgentScript& script, int64_t k);
  static void PictureSizeOf(const AgentScript& script, int64_t k, int open_width, int open_height, int* width,
                            int* height);

 private:
  static int Run(int title, int title_set, int audio, int subtitle, int* width, int* height, int fps,
                 int* audio_rate);
  static void Skip(double seconds);
  static const char* DeliveryFailure();
  static int Transform(unsigned char** planes, int* width, int* height, short** audio, int* count);
  static void Disconnect();
  static const char* OpenFailure();

  AgentScript script;
  std::vector<AgentCall> calls;
  int64_t position = 0;
  bool failed = false;  // the last transform failed
  int open_width = 720;
  int open_height = 480;
  std::unique_ptr<unsigned char[]> planes[3];
  std::unique_ptr<short[]> samples;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_SOURCE_SCRIPTED_AGENT_H_
