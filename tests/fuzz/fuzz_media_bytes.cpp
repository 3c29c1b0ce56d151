// Media files of any content through the agent's file backend: it refuses
// them or serves pictures of the size it opened with, around a seek. The
// file lies in the process's temporary folder.

#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <string>

#include "agent_delivery.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zf::fuzz::UseOwnSettings();
  zf::fuzz::WriteParam("path", zf::fuzz::SettingsFolder() + "/media");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int fps = in.ConsumeIntegralInRange(0, 4);
  const double seek = in.ConsumeFloatingPointInRange(-1.0, 10.0);
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  std::ofstream(zf::fuzz::SettingsFolder() + "/media", std::ios::binary | std::ios::trunc) << bytes;
  zf::fuzz::PlayAgent(fps, seek, 0, 0);
  return 0;
}
