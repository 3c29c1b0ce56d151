#ifndef ZF_TESTS_UNIT_HOST_HOST_FIXTURE_H_
#define ZF_TESTS_UNIT_HOST_HOST_FIXTURE_H_

// Tests through the six entry points, with the source create operation
// replaced by the fakes. Every slot a test leaves open is disconnected, with
// its own environment, when the test ends.

#include <gtest/gtest.h>

#include <string>

#include "host/clip_slots.h"
#include "host/host_api.h"
#include "host/source_creator.h"
#include "fake_source.h"

namespace zf::test {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = SetSourceCreator(&CreateFakeSource);
    FakeLog() = FakeSourceLog{};
    FakeLog().info = PlainInfo();
  }

  void TearDown() override {
    for (int32_t i = 0; i < CLIP_SLOTS; ++i) {
      if (envs[i]) aac_disconnect(envs[i], i);
    }
    SetSourceCreator(previous);
  }

  // Connects with a new environment; the slot, or -1 (the environment is
  // then destroyed at once).
  int32_t Connect(ConnectInfo* info = nullptr) {
    void* env = aac_initial();
    const int32_t slot = aac_connect(env, 0, info);
    if (slot >= 0 && slot < CLIP_SLOTS) {
      envs[slot] = env;
    } else {
      delete static_cast<FrameEnvironment*>(env);
    }
    return slot;
  }

  int32_t Disconnect(int32_t slot) {
    const int32_t result = aac_disconnect(envs[slot], slot);
    envs[slot] = nullptr;
    return result;
  }

  // The whole last-error text.
  static std::string LastError() {
    char text[2048];
    aac_log(text, sizeof text);
    return text;
  }

  void* envs[CLIP_SLOTS] = {};

 private:
  SourceCreator previous = nullptr;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_HOST_HOST_FIXTURE_H_
