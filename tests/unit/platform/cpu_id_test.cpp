#include "platform/cpu_id.h"

#include <gtest/gtest.h>

#include "platform/arch.h"

namespace zf {
namespace {

TEST(InstructionTrial, CatchesTheFaultAndReturnsToTheCaller) {
  if (!ZF_ARCH_X86) GTEST_SKIP() << "no instruction trial off x86";
  ASSERT_TRUE(CpuIdAvailable());
  // The SSE trial faults exactly where the processor announces no SSE.
  const bool sse = __builtin_cpu_supports("sse");
  // Repeated trials: each one installs and removes its handler.
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(TrialRaisesIllegalInstruction(FaultingTrialBody));
    EXPECT_EQ(TrialRaisesIllegalInstruction(SseTrialBody), !sse);
  }
}

}  // namespace
}  // namespace zf
