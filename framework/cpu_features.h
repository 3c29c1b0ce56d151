#ifndef ZF_FRAMEWORK_CPU_FEATURES_H_
#define ZF_FRAMEWORK_CPU_FEATURES_H_

#include <cstdint>

namespace zf {

// Processor feature bits of the flag word. Bits 0x1 and 0x2 (no name) are
// both set whenever the identification instruction exists.
inline constexpr int32_t CPU_MMX = 0x4;
inline constexpr int32_t CPU_ISSE = 0x8;  // integer SSE (SSE or the MMX extensions)
inline constexpr int32_t CPU_SSE = 0x10;  // announced and the SSE trial ran
inline constexpr int32_t CPU_SSE2 = 0x20;
inline constexpr int32_t CPU_3DNOW = 0x40;
inline constexpr int32_t CPU_3DNOW_EXT = 0x80;
inline constexpr int32_t CPU_SSE3 = 0x100;

// The flag word of the whole library. The first call detects; later calls
// return the same word.
int32_t CachedCpuFlags();

// Replaces the cached word as if detection had produced `flags`, so that a
// test chooses the kernels CopyRows and the filters take.
void SetCachedCpuFlags(int32_t flags);

// Whether the kernel rows the word selects may use AVX2 instructions, which
// have no bit in the word and give the same bytes faster: the platform's
// detection (HasAvx2()) unless a test forbade them. Cached beside the word.
bool CachedAvx2Allowed();

// Whether those rows may also use the 512-bit instructions of HasAvx512():
// only where AVX2 is allowed too, so that forbidding AVX2 forbids them.
bool CachedAvx512Allowed();

// Forbids the 512-bit instructions (false), so that a test chooses the AVX2
// rows on a processor that has both, or allows them again (true).
void SetCachedAvx512Allowed(bool allowed);

// Forbids AVX2 instructions (false), so that a test chooses the rows a
// processor without them runs, or allows them again (true), which takes
// effect only where the processor has them.
void SetCachedAvx2Allowed(bool allowed);

// The flag word of the running processor: 0 without the identification
// instruction, 3 when it reports no leaf beyond 0.
int32_t DetectCpu();

// `flags` without CPU_SSE and CPU_SSE2 when an SSE instruction raises the
// illegal-instruction exception; CPU_ISSE stays.
int32_t ProbeSse(int32_t flags);

// ProbeSse with the trial body given: production passes the SSE
// instruction, a test one that really faults.
int32_t ProbeSseWith(int32_t flags, void (*trial_body)());

}  // namespace zf

#endif  // ZF_FRAMEWORK_CPU_FEATURES_H_
