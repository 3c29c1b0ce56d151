// Pattern paths: whatever follows "pattern:", the agent either refuses the
// path or serves pictures of the size it opened with, around a seek to any
// position (the library seeks to the span's start, whatever it reads).

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "agent_delivery.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zf::fuzz::UseOwnSettings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int fps = in.ConsumeIntegralInRange(0, 4);
  const double seek = in.ConsumeFloatingPoint<double>();
  zf::fuzz::WriteParam("path", "pattern:" + in.ConsumeRemainingBytesAsString());
  zf::fuzz::PlayAgent(fps, seek, 0, 0);
  return 0;
}
