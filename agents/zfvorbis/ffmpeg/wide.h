#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_WIDE_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_WIDE_H_

#include <cstdint>

namespace zf {

// A signed 128-bit integer in two's complement, for exact products of time
// stamps and time bases. The 32-bit compilers have no 128-bit type, and the
// same code on every build gives the same results on every build.
// Arithmetic wraps modulo 2^128; division truncates toward zero and the
// remainder takes the dividend's sign, as for the built-in integers.
// Division by zero gives 0.
class Wide {
 public:
  constexpr Wide(int64_t value = 0)  // NOLINT: stands in for a built-in integer
      : hi(value < 0 ? ~uint64_t{0} : 0), lo(static_cast<uint64_t>(value)) {}

  // The low 64 bits, as a cast to a narrower integer gives them.
  explicit constexpr operator int64_t() const { return static_cast<int64_t>(lo); }

  friend constexpr Wide operator+(Wide a, Wide b) {
    const uint64_t low = a.lo + b.lo;
    return Wide(a.hi + b.hi + (low < a.lo ? 1 : 0), low);
  }
  friend constexpr Wide operator-(Wide a) { return Wide(~a.hi, ~a.lo) + Wide(1); }
  friend constexpr Wide operator-(Wide a, Wide b) { return a + -b; }
  friend constexpr Wide operator*(Wide a, Wide b) {
    uint64_t high = 0;
    const uint64_t low = MultiplyWhole(a.lo, b.lo, &high);
    return Wide(high + a.hi * b.lo + a.lo * b.hi, low);
  }
  friend constexpr Wide operator/(Wide a, Wide b) {
    Wide quotient, remainder;
    Divide(a, b, &quotient, &remainder);
    return quotient;
  }
  friend constexpr Wide operator%(Wide a, Wide b) {
    Wide quotient, remainder;
    Divide(a, b, &quotient, &remainder);
    return remainder;
  }
  friend constexpr bool operator<(Wide a, Wide b) {
    return a.hi != b.hi ? static_cast<int64_t>(a.hi) < static_cast<int64_t>(b.hi) : a.lo < b.lo;
  }
  friend constexpr bool operator==(Wide a, Wide b) { return a.hi == b.hi && a.lo == b.lo; }

 private:
  constexpr Wide(uint64_t high, uint64_t low) : hi(high), lo(low) {}

  constexpr bool Negative() const { return static_cast<int64_t>(hi) < 0; }

  // a * b in full: the low 64 bits returned, the high ones in `high`.
  static constexpr uint64_t MultiplyWhole(uint64_t a, uint64_t b, uint64_t* high) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    *high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
    return (middle << 32) | (p00 & 0xFFFFFFFFu);
  }

  // Truncating division of the magnitudes, bit by bit, then the signs.
  static constexpr void Divide(Wide a, Wide b, Wide* quotient, Wide* remainder) {
    *quotient = Wide(0);
    *remainder = Wide(0);
    if (b == Wide(0)) return;
    const bool negative_a = a.Negative(), negative_b = b.Negative();
    const Wide n = negative_a ? -a : a, d = negative_b ? -b : b;
    Wide q(0), r(0);
    for (int bit = 127; bit >= 0; --bit) {
      const uint64_t next = bit >= 64 ? (n.hi >> (bit - 64)) & 1 : (n.lo >> bit) & 1;
      r = Wide((r.hi << 1) | (r.lo >> 63), (r.lo << 1) | next);
      if (!Below(r, d)) {
        r = r - d;
        if (bit >= 64) q.hi |= uint64_t{1} << (bit - 64);
        else q.lo |= uint64_t{1} << bit;
      }
    }
    *quotient = negative_a != negative_b ? -q : q;
    *remainder = negative_a ? -r : r;
  }

  // Unsigned comparison, for the magnitudes.
  static constexpr bool Below(Wide a, Wide b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

  uint64_t hi;
  uint64_t lo;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_WIDE_H_
