/*
 * Plays a scripted decoder through plain function pointers, so tests can compare what a source
 * delivers with content they compute themselves. The static callbacks reach the one live agent
 * through a file-level pointer, set by the constructor and cleared by the destructor. Skip sets
 * the position; a successful Transform serves the delivery there and moves one on. Content depends
 * on nothing but delivery index, plane and offset, so expected bytes need no earlier call.
 */
#include "source/scripted_agent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zf::test {
namespace {

// The callbacks take no context argument and find their object here, so an agent must be alive
// whenever one of them runs.
ScriptedAgent* current = nullptr;

// Every step can be undone modulo 2^64 (xor with a shift, multiplication by an odd number), so
// different inputs never give the same result.
uint64_t Mix(uint64_t x) {
  x ^= x >> 31;
  x *= 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  return x ^ (x >> 32);
}

// Content comes from one block of noise, longer than any plane or chunk the
// tests read, at an offset of its own for every delivery and plane.
constexpr uint64_t NOISE_BYTES = uint64_t{1} << 23;

const uint8_t* Noise() {
  static const std::vector<uint8_t> noise = [] {
    std::vector<uint8_t> bytes(NOISE_BYTES);
    for (uint64_t i = 0; i < NOISE_BYTES; ++i) bytes[i] = static_cast<uint8_t>(Mix(i) >> 24);
    return bytes;
  }();
  return noise.data();
}

uint8_t NoiseAt(uint64_t offset) { return Noise()[offset % NOISE_BYTES]; }

// Yields the same bytes as NoiseAt, in runs that wrap at the end of the block: 20 bytes from
// offset 8388600 are 8 up to the end, then 12 from the start.
void CopyNoise(uint64_t offset, uint8_t* out, size_t n) {
  offset %= NOISE_BYTES;
  while (n > 0) {
    const size_t run = static_cast<size_t>(std::min<uint64_t>(n, NOISE_BYTES - offset));
    std::memcpy(out, Noise() + offset, run);
    out += run;
    n -= run;
    offset = 0;
  }
}

// Four seeds belong to each delivery: planes take the first three and audio the last, so delivery
// 5 uses 20, 21, 22 and 23.
uint64_t PictureStart(int64_t k, int plane) { return Mix(static_cast<uint64_t>(k) * 4 + plane); }

uint64_t AudioStart(int64_t k) { return Mix(static_cast<uint64_t>(k) * 4 + 3); }

}  // namespace

ScriptedAgent::ScriptedAgent(AgentScript script) : script(std::move(script)) { current = this; }

ScriptedAgent::~ScriptedAgent() { current = nullptr; }

AgentFunctions ScriptedAgent::Functions() const {
  return {&Run, &Skip, &Transform, &Disconnect, script.open_failure ? &OpenFailure : nullptr,
          script.fails ? &DeliveryFailure : nullptr};
}

int ScriptedAgent::CountOf(AgentCall::Kind kind) const {
  int n = 0;
  for (const AgentCall& call : calls) n += call.kind == kind;
  return n;
}

uint8_t ScriptedAgent::PictureByte(int64_t k, int plane, int64_t i) {
  return NoiseAt(PictureStart(k, plane) + static_cast<uint64_t>(i));
}

int16_t ScriptedAgent::AudioValue(int64_t k, int64_t j) {
  const uint64_t at = AudioStart(k) + 2 * static_cast<uint64_t>(j);
  // Low byte first: bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give -1.
  return static_cast<int16_t>(NoiseAt(at) | NoiseAt(at + 1) << 8);
}

void ScriptedAgent::FillAudio(int64_t k, int64_t first, int16_t* out, size_t n) {
  // Little-endian, as the values are read back byte by byte.
  CopyNoise(AudioStart(k) + 2 * static_cast<uint64_t>(first), reinterpret_cast<uint8_t*>(out), 2 * n);
}

int64_t ScriptedAgent::DeliveryAt(double seconds, double pictures_per_second) {
  // Floor, not truncation: -0.01 s at 25 a second is delivery -1, which Transform refuses, where
  // truncation would give 0.
  return static_cast<int64_t>(std::floor(seconds * pictures_per_second));
}

int ScriptedAgent::AudioValuesOf(const AgentScript& script, int64_t k) {
  return script.audio_values ? script.audio_values(k) : 3200;
}

void ScriptedAgent::PictureSizeOf(const AgentScript& script, int64_t k, int open_width, int open_height, int* width,
                                  int* height) {
  *width = open_width;
  *height = open_height;
  if (script.picture_size) script.picture_size(k, width, height);
}

int ScriptedAgent::Run(int title, int title_set, int audio, int subtitle, int* width, int* height, int fps,
                       int* audio_rate) {
  ScriptedAgent& a = *current;
  // Recorded before the script writes through the pointers, so the entry keeps the caller's
  // values.
  a.calls.push_back({AgentCall::RUN, title, title_set, audio, subtitle, fps, *width, *height, *audio_rate, 0, -1});
  if (a.script.width) *width = *a.script.width;
  if (a.script.height) *height = *a.script.height;
  if (a.script.audio_rate) *audio_rate = *a.script.audio_rate;
  a.open_width = *width;
  a.open_height = *height;
  return 1;
}

void ScriptedAgent::Skip(double seconds) {
  ScriptedAgent& a = *current;
  a.calls.push_back(AgentCall::Skip(seconds));
  a.position = DeliveryAt(seconds, a.script.pictures_per_second);
}

int ScriptedAgent::Transform(unsigned char** planes, int* width, int* height, short** audio, int* count) {
  ScriptedAgent& a = *current;
  const int64_t k = a.position;
  // Cleared first, so that reaching the end after a failure reports an empty message.
  a.failed = false;
  if (k < 0 || k >= a.script.deliveries) {
    a.calls.push_back(AgentCall::Transform(-1));
    return 0;
  }
  a.failed = a.script.fails && a.script.fails(k);
  if (a.failed) {
    a.calls.push_back(AgentCall::Transform(-1));
    return 0;
  }
  a.calls.push_back(AgentCall::Transform(k));
  ++a.position;
  int w = 0;
  int h = 0;
  PictureSizeOf(a.script, k, a.open_width, a.open_height, &w, &h);
  // Chroma sides round down: a 5x3 picture has planes of 15, 2 and 2 bytes.
  const int64_t sizes[3] = {int64_t{w} * h, int64_t{w / 2} * (h / 2), int64_t{w / 2} * (h / 2)};
  for (int p = 0; p < 3; ++p) {
    // A new block each time, sized exactly.
    a.planes[p].reset(new unsigned char[static_cast<size_t>(sizes[p])]);
    CopyNoise(PictureStart(k, p), a.planes[p].get(), static_cast<size_t>(sizes[p]));
    // Stays valid until the next successful transform replaces the block.
    planes[p] = a.planes[p].get();
  }
  const int values = AudioValuesOf(a.script, k);
  // A scripted count of zero or less gets an empty block, yet is still reported unchanged through
  // count.
  const size_t kept = values > 0 ? static_cast<size_t>(values) : 0;
  a.samples.reset(new short[kept]);
  FillAudio(k, 0, a.samples.get(), kept);
  *width = w;
  *height = h;
  *audio = a.samples.get();
  *count = values;
  return 1;
}

void ScriptedAgent::Disconnect() { current->calls.push_back({AgentCall::DISCONNECT}); }

const char* ScriptedAgent::OpenFailure() { return current->script.open_failure->c_str(); }

const char* ScriptedAgent::DeliveryFailure() { return current->failed ? "Out of memory" : ""; }

}  // namespace zf::test
