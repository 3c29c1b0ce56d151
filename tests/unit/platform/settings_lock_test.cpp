// Two hosts sharing the settings store: the second waits for the first to
// let go of the lock.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "agents/agent_settings.h"
#include "platform/settings_store.h"

namespace zf {
namespace {

TEST(SettingsLock, ASecondHolderWaitsForTheFirst) {
  test::AgentSettings settings;  // a settings root of the test's own
  SettingsLock first;
  ASSERT_TRUE(first.Held()) << first.Error();
  std::atomic<bool> second_held{false};
  std::thread second([&] {
    SettingsLock lock;
    second_held = lock.Held();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(second_held) << "the second holder did not wait";
  first.Release();
  second.join();
  EXPECT_TRUE(second_held);
}

}  // namespace
}  // namespace zf
