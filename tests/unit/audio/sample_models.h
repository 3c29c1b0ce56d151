#ifndef ZF_TESTS_UNIT_AUDIO_SAMPLE_MODELS_H_
#define ZF_TESTS_UNIT_AUDIO_SAMPLE_MODELS_H_

// The conversion rules written plainly, per sample, from their definitions:
// the value of a sample of each type, the three from-float rules, and which
// rule each form gives sample i of n at an output address. The kernel tests
// compare every form with these.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "framework/stream_info.h"

namespace zf::test {

// The value of one sample, written plainly from the sample type's
// definition. `volatile` keeps x87 builds from carrying excess precision.
using SampleModel = float (*)(const uint8_t* sample);

inline float RoundedToFloat(double exact) {
  volatile float f = static_cast<float>(exact);
  return f;
}

inline float ModelU8(const uint8_t* p) { return static_cast<float>((p[0] - 128) / 128.0); }

inline float ModelS16(const uint8_t* p) {
  int32_t s = p[0] + 256 * p[1];
  if (s >= 32768) s -= 65536;
  return static_cast<float>(s / 32768.0);
}

inline float ModelS24(const uint8_t* p) {
  int32_t s = p[0] + 256 * p[1] + 65536 * p[2];
  if (s >= 8388608) s -= 16777216;
  return static_cast<float>(s / 8388608.0);
}

inline double ExactS32(const uint8_t* p) {
  int32_t s;
  std::memcpy(&s, p, 4);
  return s / 2147483648.0;
}

inline float ModelS32(const uint8_t* p) { return RoundedToFloat(ExactS32(p)); }

// Rounded toward zero instead of to nearest.
inline float ModelS32Truncated(const uint8_t* p) {
  const double exact = ExactS32(p);
  const float nearest = RoundedToFloat(exact);
  return std::fabs(nearest) > std::fabs(exact) ? std::nextafter(nearest, 0.0f) : nearest;
}

inline float ModelSilence(const uint8_t*) { return 0.0f; }

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float INF = std::numeric_limits<float>::infinity();

// A target's constants: scale, lower limit, upper test value, value at the
// top, and the range its group rules saturate to.
struct Target {
  int32_t type;
  int bytes;
  float scale;
  double low;
  double high_test;
  double top;
};

inline constexpr Target U8{SAMPLE_U8, 1, 128.0f, -128, 127, 127};
inline constexpr Target S16{SAMPLE_S16, 2, 32768.0f, -32768, 32767, 32767};
inline constexpr Target S24{SAMPLE_S24, 3, 8388608.0f, -8388608, 8388607, 8388607};
inline constexpr Target S32{SAMPLE_S32, 4, 2147483648.0f, -2147483648.0, 2147483648.0, 2147483647};

// The product x times the scale, rounded to a float (`volatile` keeps x87
// builds from carrying excess precision or range).
inline float Product(float x, const Target& t) {
  volatile float v = x * t.scale;
  return v;
}

// The rules, written from their definitions.
inline int64_t ScalarModel(float x, const Target& t) {
  const float v = Product(x, t);
  if (v <= t.low) return static_cast<int64_t>(t.low);
  if (v >= t.high_test) return static_cast<int64_t>(t.top);
  if (std::isnan(v)) return 0;
  const double base = t.type == SAMPLE_S32 ? std::trunc(v) : v;
  return static_cast<int64_t>(std::trunc(base + 0.5));
}

inline int64_t RoundingModel(float x, const Target& t) {
  float v = Product(x, t);
  if (t.type == SAMPLE_S16) {
    if (!(v < 32768.0f)) v = 32768.0f;
    return static_cast<int64_t>(std::fmax(std::fmin(std::nearbyint(v), 32767.0), -32768.0));
  }
  if (std::isnan(v) || v >= 2147483648.0f) return 2147483647;
  if (v < -2147483648.0f) return -2147483648LL;
  return static_cast<int64_t>(std::nearbyint(v));
}

inline int64_t TruncatingModel(float x, const Target& t) {
  const float v = Product(x, t);
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::fmax(std::fmin(std::trunc(v), t.top), t.low));
}

// Stores a result in the target's memory form.
inline void StoreSample(uint8_t* dst, int64_t value, const Target& t) {
  const auto bits = static_cast<uint32_t>(t.type == SAMPLE_U8 ? value + 128 : value);
  for (int b = 0; b < t.bytes; ++b) dst[b] = static_cast<uint8_t>(bits >> (8 * b));
}

// Which rule sample i of n takes when the output starts at `address`.
enum class Rule { SCALAR, ROUNDING, TRUNCATING };
using SplitModel = Rule (*)(int i, int n, uintptr_t address, int sample_bytes);

inline Rule PlainSplit(int, int, uintptr_t, int) { return Rule::SCALAR; }

inline Rule SseSplit(int i, int n, uintptr_t, int) { return i < n - n % 4 ? Rule::ROUNDING : Rule::SCALAR; }

inline Rule Sse2Split(int i, int n, uintptr_t address, int sample_bytes) {
  if (address % sample_bytes != 0) return SseSplit(i, n, address, sample_bytes);
  int head = static_cast<int>((16 - address % 16) % 16) / sample_bytes;
  if (head > n) head = n;
  if (i < head) return Rule::SCALAR;
  return i < head + (n - head) / 8 * 8 ? Rule::ROUNDING : Rule::SCALAR;
}

inline Rule ThreeDNowSplit(int i, int n, uintptr_t, int) { return i < n - n % 4 ? Rule::TRUNCATING : Rule::SCALAR; }

inline int64_t Apply(Rule rule, float x, const Target& t) {
  switch (rule) {
    case Rule::ROUNDING:
      return RoundingModel(x, t);
    case Rule::TRUNCATING:
      return TruncatingModel(x, t);
    default:
      return ScalarModel(x, t);
  }
}

// Floats that reach every branch of the rules: any bit pattern, the
// special values, products exactly between two integers, whole products,
// products at the limits, and ordinary samples.
inline float RandomSample(std::mt19937& gen, const Target& t) {
  static const float SPECIALS[] = {NaN,   -NaN,  INF,    -INF,   1.0f,    -1.0f, 0.0f,
                                   -0.0f, 1e30f, -1e30f, 1e-40f, -1e-40f, 0.5f,  -0.5f};
  const auto centred = [&gen](int range) {
    return static_cast<float>(static_cast<int32_t>(gen() % (2 * range + 1)) - range);
  };
  switch (gen() % 8) {
    case 0: {
      const uint32_t bits = gen();
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case 1:
      return SPECIALS[gen() % (sizeof(SPECIALS) / sizeof(SPECIALS[0]))];
    case 2:
      return (centred(2000) + 0.5f) / t.scale;
    case 3:
      return centred(2000) / t.scale;
    case 4:
      return (gen() % 2 ? 1.0f : -1.0f) + centred(4) * 0x1p-23f;
    default:
      return static_cast<float>(gen() / 4294967296.0 * 2.4 - 1.2);
  }
}

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AUDIO_SAMPLE_MODELS_H_
