#include "platform/cpu_id.h"

#include <setjmp.h>
#include <signal.h>

namespace zf {
namespace {

sigjmp_buf trial_exit;

void LeaveTrial(int) { siglongjmp(trial_exit, 1); }

}  // namespace

bool TrialRaisesIllegalInstruction(TrialBody body) {
  struct sigaction on_illegal = {};
  struct sigaction previous = {};
  on_illegal.sa_handler = LeaveTrial;
  sigemptyset(&on_illegal.sa_mask);
  sigaction(SIGILL, &on_illegal, &previous);
  bool raised = false;
  // The saved signal mask is restored by the jump, so SIGILL is not left
  // blocked after leaving the handler.
  if (sigsetjmp(trial_exit, 1) == 0) {
    body();
  } else {
    raised = true;
  }
  sigaction(SIGILL, &previous, nullptr);
  return raised;
}

}  // namespace zf
