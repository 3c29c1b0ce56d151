#ifndef ZF_TESTS_UNIT_TEST_ENVIRONMENT_H_
#define ZF_TESTS_UNIT_TEST_ENVIRONMENT_H_

// Test doubles of the environment: a forced processor feature word, and a
// capture of every diagnostic text.

#include <string>
#include <vector>

#include "framework/cpu_features.h"
#include "framework/server_environment.h"
#include "platform/debug_output.h"

namespace zf::test {

// The server environment with the flag word forced: CpuFlags() returns
// `flags` and forces the same word into the cache CopyRows reads.
class ForcedEnvironment : public ServerEnvironment {
 public:
  explicit ForcedEnvironment(int32_t flags) : flags(flags) { SetCachedCpuFlags(flags); }
  int32_t CpuFlags() override {
    SetCachedCpuFlags(flags);
    return flags;
  }

 private:
  int32_t flags;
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
