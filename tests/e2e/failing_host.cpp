// A stand-in for the frame server whose connect always fails, so that the
// host's failure path can be driven: every call but aac_initial and
// aac_disconnect fails, and aac_log gives the text below.

#include <algorithm>
#include <cstring>

#include "host/host_api.h"

namespace {

constexpr char MESSAGE[] = "Cannot convert video to YUV2";
int environment;

}  // namespace

extern "C" {

void* AAC_CALL aac_initial(void) { return &environment; }

int32_t AAC_CALL aac_connect(void*, int32_t, ConnectInfo*) { return -1; }

int32_t AAC_CALL aac_transfer(void*, int32_t, int32_t, PlaneView*) { return -1; }

int32_t AAC_CALL aac_getframe(void*, int32_t, void*, const SampleRange*) { return -1; }

int32_t AAC_CALL aac_disconnect(void*, int32_t) { return 0; }

int32_t AAC_CALL aac_log(char* buffer, int32_t size) {
  if (size < 1) return 0;
  const int32_t length = std::min<int32_t>(sizeof MESSAGE - 1, size - 1);
  std::memcpy(buffer, MESSAGE, length);
  buffer[length] = '\0';
  return length;
}
}
