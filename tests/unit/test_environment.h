#ifndef ZF_TESTS_UNIT_TEST_ENVIRONMENT_H_
#define ZF_TESTS_UNIT_TEST_ENVIRONMENT_H_

// Test doubles of the environment: a forced processor feature word, and a
// capture of every diagnostic text.

#include <string>
#include <vector>

#include "framework/cpu_features.h"
#include "framework/server_environment.h"
#include "kernel_check.h"
#include "platform/debug_output.h"

namespace zf::test {

// The server environment with the kernel rows forced: CpuFlags() returns
// the flag word of `word` and forces it into the cache CopyRows reads, and
// AVX2 instructions are allowed only when `word` has WITH_AVX2 (and the
// processor has them), so that a word with CPU_SSE2 alone runs the SSE2 rows;
// the 512-bit ones alike with WITH_AVX512. Its end puts the detected word and
// allowances back.
class ForcedEnvironment : public ServerEnvironment {
 public:
  explicit ForcedEnvironment(int32_t word) : forced(FeaturesOf(word)) { Force(); }
  ~ForcedEnvironment() override {
    static const int32_t detected = DetectCpu();
    SetCachedCpuFlags(detected);
    SetCachedAvx2Allowed(true);
    SetCachedAvx512Allowed(true);
  }
  int32_t CpuFlags() override {
    Force();
    return forced.flags;
  }

 private:
  void Force() const {
    SetCachedCpuFlags(forced.flags);
    SetCachedAvx2Allowed(forced.avx2);
    SetCachedAvx512Allowed(forced.avx512);
  }

  CpuFeatures forced;
};

// Collects every diagnostic written while it lives; restores the previous
// sink afterwards. One at a time.
class ReportCapture {
 public:
  ReportCapture() : previous(SetDebugSink(&Collect)) { Texts().clear(); }
  ~ReportCapture() { SetDebugSink(previous); }
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  const std::vector<std::string>& Reports() const { return Texts(); }

 private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static void Collect(const char* text) { Texts().emplace_back(text); }

  DebugSink previous;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_TEST_ENVIRONMENT_H_
