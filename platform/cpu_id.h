#ifndef ZF_PLATFORM_CPU_ID_H_
#define ZF_PLATFORM_CPU_ID_H_

#include <cstdint>

namespace zf {

// True when the processor identification instruction exists: bit 21 of the
// flags register stays set when set (always true on x86-64, false off x86).
bool CpuIdAvailable();

// Runs the identification instruction for `leaf` (sub-leaf 0) and stores
// EAX, EBX, ECX, EDX in regs. Only call it when CpuIdAvailable().
void CpuId(uint32_t leaf, uint32_t regs[4]);

// The body of an instruction trial: a function whose first instruction is the
// one under trial, followed by a return.
using TrialBody = void (*)();

// Runs `body` under a handler for the illegal-instruction exception (a
// vectored handler on Windows, SIGILL on POSIX). True when the body raised
// it (0xC000001D on Windows). The handler steps over the rest of the body;
// on Windows it absorbs any exception of the body's first instruction, and
// only the illegal-instruction one makes the result true. One trial at a time.
bool TrialRaisesIllegalInstruction(TrialBody body);

// Trial bodies: a bitwise AND of an SSE register with itself, and an
// instruction that faults on every processor.
void SseTrialBody();
void FaultingTrialBody();

}  // namespace zf

#endif  // ZF_PLATFORM_CPU_ID_H_
