// Sequences of host calls over the pattern agent: environments made and
// ended, connects, frames and audio asked for by any number, slots in and
// out of range, null arguments, and any settings texts for the span and
// rate. Every call answers 0 (or a slot) or -1 with an error text; a frame
// delivered has the connected size and readable planes. Every input ends
// with all its slots disconnected, so inputs do not meet.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/host_api.h"

namespace {

using zf::fuzz::Require;

// Valid slots are 0 to 9; PickSlot draws from -1 to 10, so both sides of the range are tried.
constexpr int SLOTS = 10;
constexpr size_t MOST_ENVIRONMENTS = 4;
constexpr int MOST_CALLS = 48;
// Bounds the buffer GetFrame allocates: 4096 sample frames of 2 channels are 8192 values.
constexpr int64_t MOST_SAMPLES_PER_CALL = 4096;
constexpr int CHANNELS = 2;  // the pattern agent's audio

// The volatile reads must happen even though the sum goes unused, so a plane shorter than its view
// says is noticed.
uint32_t Touch(const uint8_t* p, size_t bytes) {
  const volatile uint8_t* v = p;
  uint32_t sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum += v[i];
  return sum;
}

// The buffer starts zeroed, so a log call that writes nothing fails the check as well.
void RequireErrorText() {
  char text[1024] = {};
  aac_log(text, sizeof text);
  Require(text[0] != '\0', "a call failed without an error text");
}

// The settings of the next connect: a small pattern, and any texts for the
// span and the frame-rate index.
void WriteSettings(FuzzedDataProvider& in) {
  // Doubling keeps both sides even, from 2 to 48.
  const int width = 2 * in.ConsumeIntegralInRange(1, 24);
  const int height = 2 * in.ConsumeIntegralInRange(1, 24);
  static const char* const RATES[] = {"0", "1", "8000", "44100", "48000", "96000"};
  // Draws of 24 and 16 give, for example, "pattern:ramp,size=48x32,rate=48000", with ",frames=12"
  // added below in some inputs.
  std::string path = std::string(in.ConsumeBool() ? "pattern:ramp" : "pattern:bars") + ",size=" +
                     std::to_string(width) + "x" + std::to_string(height) + ",rate=" + in.PickValueInArray(RATES);
  if (in.ConsumeBool()) path += ",frames=" + std::to_string(in.ConsumeIntegralInRange(0, 40));
  zf::fuzz::WriteParam("path", path);
  zf::fuzz::WriteParam("start", in.ConsumeRandomLengthString(12));
  zf::fuzz::WriteParam("end", in.ConsumeRandomLengthString(12));
  zf::fuzz::WriteParam("fps", in.ConsumeRandomLengthString(4));
}

// Makes random host calls and keeps a model of what should be live: the environments not yet ended
// and the slots connected. Each successful answer is checked against that model, so every change
// to it must follow the call that causes it. End must run last, as there is no destructor to
// release what is left.
class Session {
 public:
  void Call(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 6)) {
      case 0:
        if (envs.size() < MOST_ENVIRONMENTS) {
          void* env = aac_initial();
          Require(env != nullptr, "aac_initial gave no environment");
          envs.push_back(env);
        }
        break;
      case 1:
        WriteSettings(in);
        break;
      case 2:
        Connect(in);
        break;
      case 3:
        Transfer(in);
        break;
      case 4:
        GetFrame(in);
        break;
      case 5:
        Disconnect(in);
        break;
      default: {
        std::vector<char> text(in.ConsumeIntegralInRange<size_t>(1, 1100));
        // The size passed is at most the buffer's own, so a write past it is the library's doing;
        // zero and negative sizes are tried too.
        const int32_t size = in.ConsumeIntegralInRange<int32_t>(-2, static_cast<int32_t>(text.size()));
        const int32_t length = aac_log(text.data(), size);
        // The length excludes the closing zero: with a size of 16 it may be 0 to 15.
        Require(length >= 0 && (size <= 0 || length < size), "aac_log's length does not fit its buffer");
        if (size > 0) Require(std::memchr(text.data(), 0, size) != nullptr, "aac_log left its text open");
      }
    }
  }

  // Disconnects every connected slot and ends every environment.
  void End() {
    // A disconnect ends its environment whatever the slot, so each slot gets a fresh one. Those in
    // envs are then ended once each, with slot -1 naming no slot.
    for (const auto& [slot, info] : slots) aac_disconnect(aac_initial(), slot);
    for (void* env : envs) aac_disconnect(env, -1);
  }

 private:
  // One of the live environments, or null.
  void* PickEnvironment(FuzzedDataProvider& in, size_t* index) {
    *index = in.ConsumeIntegralInRange<size_t>(0, envs.size());
    // The draw includes one index past the end, which stands for null: with two environments, 0
    // and 1 pick one and 2 gives null. Disconnect needs the index to erase the entry.
    return *index < envs.size() ? envs[*index] : nullptr;
  }

  static int32_t PickSlot(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange(-1, SLOTS); }

  // Tries null environments and null info as well; a refusal must leave an error text and does not
  // change the model.
  void Connect(FuzzedDataProvider& in) {
    size_t index = 0;
    void* env = PickEnvironment(in, &index);
    ConnectInfo info = {};
    const bool with_info = in.ConsumeBool();
    const int32_t slot = aac_connect(env, 0, with_info ? &info : nullptr);
    if (slot == -1) {
      RequireErrorText();
      return;
    }
    Require(slot >= 0 && slot < SLOTS && !slots.count(slot), "aac_connect gave a slot not free");
    Require(!with_info || (info.frame_count >= 0 && info.sample_count >= 0), "a connect with a negative length");
    // Without info the stored record is all zeros, and its width of 0 tells Transfer that the size
    // is unknown.
    slots[slot] = with_info ? info : ConnectInfo{};
  }

  void Transfer(FuzzedDataProvider& in) {
    size_t index = 0;
    void* env = PickEnvironment(in, &index);
    const int32_t slot = PickSlot(in);
    // Half the draws stay near the clip's frames, just below 0 and past a short end; the rest may
    // be any 32-bit number.
    const int32_t n = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 60) : in.ConsumeIntegral<int32_t>();
    PlaneView views[3] = {};
    const bool with_views = in.ConsumeBool();
    if (aac_transfer(env, slot, n, with_views ? views : nullptr) != 0) {
      RequireErrorText();
      return;
    }
    // Success is allowed only when every argument was usable. This check also comes before
    // slots[slot], which would otherwise insert an unknown slot into the model.
    Require(slots.count(slot) && env && with_views, "aac_transfer succeeded without a slot, environment or views");
    const ConnectInfo& info = slots[slot];
    if (info.width != 0) Require(views[0].width == info.width && views[0].height == info.height, "a frame of another size");
    for (const PlaneView& view : views) {
      Require(view.address && view.pitch >= view.width, "a plane without its rows");
      // Rows start a pitch apart, but only the width is read, so padding between rows is left
      // alone. The offset is widened before multiplying, to avoid int overflow.
      for (int32_t y = 0; y < view.height; ++y) Touch(view.address + static_cast<ptrdiff_t>(y) * view.pitch, view.width);
    }
  }

  void GetFrame(FuzzedDataProvider& in) {
    size_t index = 0;
    void* env = PickEnvironment(in, &index);
    const int32_t slot = PickSlot(in);
    SampleRange range;
    range.first = in.ConsumeBool() ? in.ConsumeIntegralInRange<int64_t>(-100, 200000) : in.ConsumeIntegral<int64_t>();
    range.count = in.ConsumeIntegralInRange<int64_t>(-2, MOST_SAMPLES_PER_CALL);
    // A count of 0 or less still allocates one sample frame, so data() is not null and the null
    // case comes from with_buffer alone.
    std::vector<int16_t> buffer(static_cast<size_t>(range.count > 0 ? range.count : 1) * CHANNELS);
    const bool with_buffer = in.ConsumeBool();
    const bool with_range = in.ConsumeBool();
    if (aac_getframe(env, slot, with_buffer ? buffer.data() : nullptr, with_range ? &range : nullptr) != 0) {
      RequireErrorText();
      return;
    }
    Require(slots.count(slot) && env && with_buffer && with_range, "aac_getframe succeeded without what it needs");
  }

  // The answer is not checked, since the environment or slot may be invalid. The slot leaves the
  // model even when the environment is null; erasing one that was not connected does nothing.
  void Disconnect(FuzzedDataProvider& in) {
    size_t index = 0;
    void* env = PickEnvironment(in, &index);
    const int32_t slot = PickSlot(in);
    aac_disconnect(env, slot);
    if (env) envs.erase(envs.begin() + static_cast<ptrdiff_t>(index));  // ended whatever the slot
    slots.erase(slot);
  }

  // Environments made and not yet passed to a disconnect.
  std::vector<void*> envs;
  // Connected slots, each with what its connect reported.
  std::map<int32_t, ConnectInfo> slots;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zf::fuzz::UseOwnSettings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // Written before any call, so that a connect does not read the texts left by the previous input.
  WriteSettings(in);
  Session session;
  // Each call uses up input, and the cap of 48 bounds the time a long input can take.
  for (int calls = 0; calls < MOST_CALLS && in.remaining_bytes() > 0; ++calls) session.Call(in);
  session.End();
  return 0;
}
