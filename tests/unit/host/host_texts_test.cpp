#include <gtest/gtest.h>

#include <cstring>

#include "host/host_api.h"
#include "failing_allocation.h"

namespace zf::test {
namespace {

// The whole text aac_log hands out, checked byte for byte with its length.
void ExpectLogText(const char* want) {
  char text[64];
  std::memset(text, '#', sizeof text);
  const int32_t length = aac_log(text, sizeof text);
  EXPECT_EQ(length, static_cast<int32_t>(std::strlen(want)));
  EXPECT_EQ(std::memcmp(text, want, std::strlen(want) + 1), 0) << text;
}

TEST(HostTexts, InitialWithoutMemoryFailsWithItsText) {
  {
    FailingAllocation failing(1);
    EXPECT_EQ(aac_initial(), nullptr);
  }
  ExpectLogText("Required vavizorize");

  void* env = aac_initial();
  ASSERT_NE(env, nullptr);
  ExpectLogText("");
  EXPECT_EQ(aac_disconnect(env, 5), 0);  // a free slot: only the environment ends
}

}  // namespace
}  // namespace zf::test
