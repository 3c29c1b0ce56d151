// A host as the media converter is one: it writes the ten parameters to the
// registry of the current user, loads zarfoaac.dll, finds the six functions
// by their decorated names, connects to the ramp test pattern and checks
// what it receives against the pattern, then disconnects and unloads. A
// second load connects and unloads without disconnecting: the library then
// releases the open chain itself. Exit status 0 when everything matched.

#include <windows.h>

#include "host/host_api.h"

namespace {

using InitialFn = decltype(&aac_initial);
using ConnectFn = decltype(&aac_connect);
using TransferFn = decltype(&aac_transfer);
using GetframeFn = decltype(&aac_getframe);
using DisconnectFn = decltype(&aac_disconnect);
using LogFn = decltype(&aac_log);

struct HostApi {
  InitialFn initial;
  ConnectFn connect;
  TransferFn transfer;
  GetframeFn getframe;
  DisconnectFn disconnect;
  LogFn log;
};

// The span served: fps index 2 (25 per second, 400,000 ticks a picture) from
// 1.0 s to 3.0 s, so frame n of the clip is ramp picture 25 + n and sample
// frame s is ramp sample 48,000 + s.
constexpr const char* PARAMETERS[][2] = {
    {"path", "pattern:ramp"}, {"audio", "0"}, {"subtitle", "0"}, {"title set", "0"}, {"title", "0"},
    {"start", "1.0"},         {"end", "3.0"}, {"force", "0"},    {"synth", "0"},     {"fps", "2"},
};
constexpr int FIRST_PICTURE = 25;
constexpr int FIRST_SAMPLE = 48000;
constexpr int FRAMES = 50;
constexpr int SAMPLES = 96000;

int failures = 0;

void Print(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(lstrlenA(text)), &written, nullptr);
}

// Prints a failure: a format with up to three integer arguments.
void Fail(const char* format, int a = 0, int b = 0, int c = 0) {
  char text[512];
  wsprintfA(text, format, a, b, c);
  Print("windows_host_test: ");
  Print(text);
  Print("\n");
  ++failures;
}

bool WriteParameters() {
  for (const auto& parameter : PARAMETERS) {
    char key[128] = "Software\\zarfo\\Param\\";
    lstrcatA(key, parameter[0]);
    const DWORD length = static_cast<DWORD>(lstrlenA(parameter[1]));
    if (RegSetValueA(HKEY_CURRENT_USER, key, REG_SZ, parameter[1], length) != ERROR_SUCCESS) {
      Fail("cannot write a registry parameter");
      return false;
    }
  }
  return true;
}

// The function `name` exports, as type Fn; null when it exports none.
template <typename Fn>
Fn Find(HMODULE library, const char* name) {
  // By way of the generic function type, which converts to any other.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

bool FindFunctions(HMODULE library, HostApi* api) {
  api->initial = Find<InitialFn>(library, "_aac_initial@0");
  api->connect = Find<ConnectFn>(library, "_aac_connect@12");
  api->transfer = Find<TransferFn>(library, "_aac_transfer@16");
  api->getframe = Find<GetframeFn>(library, "_aac_getframe@16");
  api->disconnect = Find<DisconnectFn>(library, "_aac_disconnect@8");
  api->log = Find<LogFn>(library, "_aac_log@8");
  if (api->initial && api->connect && api->transfer && api->getframe && api->disconnect && api->log) return true;
  Fail("a decorated entry point is missing");
  return false;
}

void CheckInfo(const ConnectInfo& info) {
  const int want[] = {720, 480, 25, 1, 0, 1, 0, 0, FRAMES, 48000};
  const int got[] = {info.width,
                     info.height,
                     static_cast<int>(info.rate_num),
                     static_cast<int>(info.rate_den),
                     info.fixed_words[0],
                     info.fixed_words[1],
                     info.fixed_words[2],
                     info.fixed_words[3],
                     info.frame_count,
                     info.audio_rate};
  for (int i = 0; i < 10; ++i) {
    if (got[i] != want[i]) Fail("ConnectInfo word %d is %d, expected %d", i, got[i], want[i]);
  }
  if (info.sample_count != SAMPLES) Fail("sample_count is %d", static_cast<int>(info.sample_count));
  if (info.sample_type != 2 || info.channels != 2) Fail("sample type %d, channels %d", info.sample_type, info.channels);
}

// Checks one plane of picture k against the ramp: sample (x, y) is
// (x * x_step + y * y_step + k) mod 256.
void CheckPlane(const PlaneView& view, int plane, int width, int height, int x_step, int y_step, int k) {
  if (view.width != width || view.height != height) {
    Fail("plane %d measures %dx%d", plane, view.width, view.height);
    return;
  }
  if (view.pitch < width || (plane == 0 && view.pitch % 16 != 0)) Fail("plane %d has pitch %d", plane, view.pitch);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = view.address + y * view.pitch;
    for (int x = 0; x < width; ++x) {
      const int want = (x * x_step + y * y_step + k) & 255;
      if (row[x] != want) {
        Fail("picture %d plane %d differs at x %d", k, plane, x);
        return;
      }
    }
  }
}

void CheckFrame(const HostApi& api, void* env, int slot, int n) {
  PlaneView views[3] = {};
  if (api.transfer(env, slot, n, views) != 0) {
    Fail("aac_transfer of frame %d failed", n);
    return;
  }
  const int k = FIRST_PICTURE + n;
  CheckPlane(views[0], 0, 720, 480, 1, 1, k);
  CheckPlane(views[1], 1, 360, 240, 2, 0, k);
  CheckPlane(views[2], 2, 360, 240, 0, 2, k);
}

void CheckAudio(const HostApi& api, void* env, int slot, int first, int count) {
  static short samples[2 * 4096];
  if (count > 4096) return;
  const SampleRange range = {first, count};
  if (api.getframe(env, slot, samples, &range) != 0) {
    Fail("aac_getframe from sample %d failed", first);
    return;
  }
  for (int s = 0; s < count; ++s) {
    const int i = (FIRST_SAMPLE + first + s) & 65535;
    if (samples[2 * s] != i - 32768 || samples[2 * s + 1] != 32767 - i) {
      Fail("sample frame %d of the run from %d differs", s, first);
      return;
    }
  }
}

void RunSession(const HostApi& api) {
  void* env = api.initial();
  if (!env) {
    Fail("aac_initial gave no environment");
    return;
  }
  ConnectInfo info = {};
  const int slot = api.connect(env, 0, &info);
  if (slot != 0) {
    char text[1024];
    api.log(text, sizeof text);
    Print(text);
    Print("\n");
    Fail("aac_connect returned %d", slot);
    api.disconnect(env, slot);
    return;
  }
  CheckInfo(info);
  // As a converter pulls: each frame, then the audio that belongs to it.
  constexpr int RUN = 1920;  // sample frames of one frame's time
  for (int n = 0; n < 10; ++n) {
    CheckFrame(api, env, slot, n);
    CheckAudio(api, env, slot, n * RUN, RUN);
  }
  // The audio jumps ahead and the frames follow it; then the frames jump.
  CheckAudio(api, env, slot, 40 * RUN, RUN);
  CheckFrame(api, env, slot, 40);
  CheckAudio(api, env, slot, 41 * RUN, RUN);
  CheckFrame(api, env, slot, 41);
  CheckFrame(api, env, slot, FRAMES - 1);
  if (api.disconnect(env, slot) != 0) Fail("aac_disconnect failed");
}

// Loads the library, runs `session` on it and unloads it.
void WithLibrary(void (*session)(const HostApi& api)) {
  HMODULE library = LoadLibraryA("zarfoaac.dll");
  if (!library) {
    Fail("cannot load zarfoaac.dll");
    return;
  }
  HostApi api = {};
  if (FindFunctions(library, &api)) session(api);
  if (!FreeLibrary(library)) Fail("cannot unload zarfoaac.dll");
}

// Leaves a chain open for the unload to release.
void LeaveConnected(const HostApi& api) {
  void* env = api.initial();
  if (api.connect(env, 0, nullptr) != 0) Fail("the second connect failed");
  CheckFrame(api, env, 0, 0);
}

}  // namespace

int main() {
  if (!WriteParameters()) return 1;
  WithLibrary(RunSession);
  WithLibrary(LeaveConnected);
  if (failures == 0) Print("windows_host_test: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
