#include "framework/cpu_features.h"

#include <atomic>

#include "platform/cpu_id.h"
#include "platform/processor_features.h"

namespace zf {
namespace {

// Both set whenever the identification instruction exists.
constexpr int32_t CPU_ID_PRESENT = 0x1 | 0x2;

// The cache: the "known" bit is set before the word is stored. Calls come
// one at a time; relaxed atomics keep the race checkers quiet.
std::atomic<bool> cpu_flags_known{false};
std::atomic<int32_t> cpu_flags{0};
// Set by a test that forbids AVX2, or the 512-bit instructions; clear at
// load, so the detection decides.
std::atomic<bool> avx2_forbidden{false};
std::atomic<bool> avx512_forbidden{false};

}  // namespace

int32_t CachedCpuFlags() {
  if (!cpu_flags_known.load(std::memory_order_relaxed)) {
    cpu_flags_known.store(true, std::memory_order_relaxed);
    cpu_flags.store(DetectCpu(), std::memory_order_relaxed);
  }
  return cpu_flags.load(std::memory_order_relaxed);
}

void SetCachedCpuFlags(int32_t flags) {
  cpu_flags_known.store(true, std::memory_order_relaxed);
  cpu_flags.store(flags, std::memory_order_relaxed);
}

CpuFeatures FeaturesWith(int32_t flags) {
  CpuFeatures features;
  features.flags = flags;
  features.avx2 = !avx2_forbidden.load(std::memory_order_relaxed) && HasAvx2();
  features.avx512 = features.avx2 && !avx512_forbidden.load(std::memory_order_relaxed) && HasAvx512();
  return features;
}

CpuFeatures CachedCpuFeatures() { return FeaturesWith(CachedCpuFlags()); }

void SetCachedAvx512Allowed(bool allowed) { avx512_forbidden.store(!allowed, std::memory_order_relaxed); }

void SetCachedAvx2Allowed(bool allowed) { avx2_forbidden.store(!allowed, std::memory_order_relaxed); }

int32_t DetectCpu() {
  const ProcessorFeatures& processor = Processor();
  if (!processor.identified) return 0;
  int32_t flags = CPU_ID_PRESENT;
  if (!processor.leaves) return flags;
  if (processor.mmx) flags |= CPU_MMX;
  if (processor.sse) flags |= CPU_ISSE | CPU_SSE;
  if (processor.sse2) flags |= CPU_SSE2;
  if (processor.sse3) flags |= CPU_SSE3;
  if (processor.three_d_now) flags |= CPU_3DNOW;
  if (processor.three_d_now_ext) flags |= CPU_3DNOW_EXT;
  if (processor.mmx_extensions) flags |= CPU_ISSE;
  if (flags & (CPU_SSE | CPU_SSE2)) flags = ProbeSse(flags);
  return flags;
}

int32_t ProbeSse(int32_t flags) { return ProbeSseWith(flags, SseTrialBody); }

int32_t ProbeSseWith(int32_t flags, void (*trial_body)()) {
  if (TrialRaisesIllegalInstruction(trial_body)) flags &= ~(CPU_SSE | CPU_SSE2);
  return flags;
}

}  // namespace zf
