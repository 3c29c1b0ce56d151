#include "platform/cpu_id.h"

#include <windows.h>

namespace zf {
namespace {

// The body under trial and the code of the exception it raised (0 for none).
// Trials run one at a time.
TrialBody trial_body = nullptr;
DWORD trial_exception = 0;

// Accepts every exception raised by the first instruction of the trial body
// and steps over the body: the return address is on top of the stack, so
// performing the return resumes the caller just after its call.
LONG CALLBACK StepOverTrial(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionAddress != reinterpret_cast<void*>(trial_body)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  trial_exception = info->ExceptionRecord->ExceptionCode;
  CONTEXT* context = info->ContextRecord;
  context->Eip = *reinterpret_cast<const DWORD*>(context->Esp);
  context->Esp += sizeof(DWORD);
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

bool TrialRaisesIllegalInstruction(TrialBody body) {
  trial_body = body;
  trial_exception = 0;
  void* handler = AddVectoredExceptionHandler(1, StepOverTrial);
  body();
  RemoveVectoredExceptionHandler(handler);
  trial_body = nullptr;
  return trial_exception == EXCEPTION_ILLEGAL_INSTRUCTION;
}

}  // namespace zf
