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

// What every kernel is picked by: the flag word, which chooses the form and
// so the bytes, and the wider instructions allowed to give that form's
// bytes faster.
struct CpuFeatures {
  int32_t flags = 0;
  bool avx2 = false;    // AVX2 instructions may serve the rows CPU_SSE2 selects
  bool avx512 = false;  // with avx2, the 512-bit ones too
};

// The flag word of the whole library. The first call detects; later calls
// return the same word.
int32_t CachedCpuFlags();

// The word `flags` with the wider instructions the library allows: those
// of the platform's detection (HasAvx2(), HasAvx512()) unless a test forbade
// them, the 512-bit ones only with AVX2.
CpuFeatures FeaturesWith(int32_t flags);

// FeaturesWith(CachedCpuFlags()).
CpuFeatures CachedCpuFeatures();

// Replaces the cached word as if detection had produced `flags`, so that a
// test chooses the kernels CopyRows and the filters take.
void SetCachedCpuFlags(int32_t flags);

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
