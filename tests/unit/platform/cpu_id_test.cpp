#include "platform/cpu_id.h"

#include <gtest/gtest.h>

#include "platform/arch.h"

namespace zf {
namespace {

TEST(InstructionTrial, CatchesTheFaultAndReturnsToTheCaller) {
  if (!ZF_ARCH_X86) GTEST_SKIP() << "no instruction trial off x86";
  ASSERT_TRUE(CpuIdAvailable());
  // Repeated trials: each one installs and removes its handler.
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(TrialRaisesIllegalInstruction(FaultingTrialBody));
    EXPECT_FALSE(TrialRaisesIllegalInstruction(SseTrialBody));
  }
}

}  // namespace
}  // namespace zf
