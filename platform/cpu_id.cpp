#include "platform/cpu_id.h"

#include "platform/arch.h"

#if ZF_ARCH_X86
#include <cpuid.h>
#endif

namespace zf {

#if ZF_ARCH_X86

bool CpuIdAvailable() {
#if defined(__x86_64__)
  return true;
#else
  // The identification bit (21) of EFLAGS can be set only on processors
  // that have the instruction. Set it, read it back, restore the register.
  constexpr uint32_t ID_BIT = 0x200000;
  uint32_t original = 0;
  uint32_t read_back = 0;
  asm volatile(
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "orl %2, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "pushl %0\n\t"
      "popfl"
      : "=&r"(original), "=&r"(read_back)
      : "i"(ID_BIT)
      : "cc");
  return (read_back & ID_BIT) != 0;
#endif
}

void CpuId(uint32_t leaf, uint32_t regs[4]) {
  unsigned int a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(leaf, 0, a, b, c, d);
  regs[0] = a;
  regs[1] = b;
  regs[2] = c;
  regs[3] = d;
}

// The trial bodies are written in assembly so that the instruction under
// trial is the very first of the function: the return address is then on
// top of the stack when it faults, and the Windows handler steps over the
// body by performing its return.
#define ZF_STRINGIFY_(x) #x
#define ZF_STRINGIFY(x) ZF_STRINGIFY_(x)
#define ZF_SYMBOL(name) ZF_STRINGIFY(__USER_LABEL_PREFIX__) name

#if defined(__ELF__)
#define ZF_TRIAL_BODY(symbol, instruction)                 \
  asm(".text\n"                                            \
      ".p2align 4\n"                                       \
      ".globl " symbol "\n"                                \
      ".hidden " symbol "\n"                               \
      ".type " symbol ", @function\n" symbol ":\n"         \
      "\t" instruction "\n"                                \
      "\tret\n"                                            \
      ".size " symbol ", . - " symbol "\n");
#else
#define ZF_TRIAL_BODY(symbol, instruction)                 \
  asm(".text\n"                                            \
      ".p2align 4\n"                                       \
      ".globl " symbol "\n"                                \
      ".def " symbol "; .scl 2; .type 32; .endef\n" symbol \
      ":\n"                                                \
      "\t" instruction "\n"                                \
      "\tret\n");
#endif

// zf::SseTrialBody() and zf::FaultingTrialBody() by their mangled names.
ZF_TRIAL_BODY(ZF_SYMBOL("_ZN2zf12SseTrialBodyEv"), "andps %xmm0, %xmm0")
ZF_TRIAL_BODY(ZF_SYMBOL("_ZN2zf17FaultingTrialBodyEv"), "ud2")

#else  // not x86: no identification instruction, no trial to run

bool CpuIdAvailable() { return false; }

void CpuId(uint32_t, uint32_t regs[4]) { regs[0] = regs[1] = regs[2] = regs[3] = 0; }

void SseTrialBody() {}
void FaultingTrialBody() {}

#endif

}  // namespace zf
