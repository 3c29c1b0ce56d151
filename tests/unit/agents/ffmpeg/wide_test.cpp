/*
 * Checks the arithmetic of Wide, which holds products past 64 bits, against three kinds of
 * evidence. A table gives results worked out by hand, a second test looks at order, negation and
 * division by zero around the 64-bit limits, and a third compares random operands with the
 * compiler's 128-bit integer where it has one.
 */
#include "agents/zfvorbis/ffmpeg/wide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

namespace zf {
namespace {

constexpr int64_t MIN64 = std::numeric_limits<int64_t>::min();
constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();

// (a * b + c) / d and its remainder, with a product past 64 bits; the
// quotient and remainder worked out by hand where they fit in 64 bits.
struct WideCase {
  int64_t a, b, c, d;
  // When false, `quotient` is a placeholder 0 that the test does not compare.
  bool fits;
  int64_t quotient, remainder;
};

// Quotients round toward zero and remainders take the dividend's sign: -5 * 7 / 3 gives -11 and
// -2, not -12 and 1.
constexpr WideCase CASES[] = {
    {3037000500, 3037000500, -7, 1000000007, true, 9223371972, 436646189},
    {MIN64, 2000, 999, 2000, true, -9223372036854775807, -1001},
    {48000000, 90090000, 45, 60000000, true, 72072000, 45},
    {-5, 7, 0, 3, true, -11, -2},
    {5, -7, 0, 3, true, -11, -2},
    {int64_t{1} << 62, 4, -1, int64_t{1} << 62, true, 3, (int64_t{1} << 62) - 1},
    {MAX64, MAX64, 1, -3, false, 0, 2},
    {-123456789012345, 987654321098, 5, -77777, false, 0, -33769},
};

TEST(WideTest, DividesProductsPast64BitsAsTheBuiltInIntegersWould) {
  for (const WideCase& c : CASES) {
    SCOPED_TRACE(::testing::Message() << "(" << c.a << " * " << c.b << " + " << c.c << ") / " << c.d);
    const Wide n = Wide(c.a) * c.b + c.c;
    const Wide q = n / c.d, r = n % c.d;
    EXPECT_EQ(static_cast<int64_t>(r), c.remainder);
    if (c.fits) {
      EXPECT_EQ(static_cast<int64_t>(q), c.quotient);
    }
    // With the remainder already checked, this pins the quotient even where it does not fit in 64
    // bits.
    EXPECT_TRUE(q * c.d + r == n);
    EXPECT_TRUE(Wide(c.a) * c.b - n == Wide(-c.c));
  }
}

TEST(WideTest, OrdersAndNegatesAcross64Bits) {
  const Wide above = Wide(MAX64) + 1, below = Wide(MIN64) - 1;
  EXPECT_TRUE(Wide(MAX64) < above);
  EXPECT_TRUE(below < Wide(MIN64));
  EXPECT_TRUE(below < above);
  EXPECT_FALSE(above < below);
  EXPECT_TRUE(Wide(-1) < Wide(0));
  EXPECT_TRUE(-above == below + 1);
  EXPECT_TRUE(Wide(7) / 0 == Wide(0));
}

#if defined(__SIZEOF_INT128__)
// Where the compiler has a 128-bit integer, it is the reference.
Wide FromBuiltIn(__int128 n) {
  // 2^64 does not fit in int64_t, so the high half is multiplied by 2^32 twice. Only that half
  // carries the sign: -1 becomes -2^64 + (2^64 - 1).
  const Wide two32(int64_t{1} << 32);
  const uint64_t low = static_cast<uint64_t>(n);
  return Wide(static_cast<int64_t>(n >> 64)) * two32 * two32 + Wide(static_cast<int64_t>(low >> 32)) * two32 +
         Wide(static_cast<int64_t>(low & 0xFFFFFFFFu));
}

TEST(WideTest, AgreesWithTheCompilersOwn128BitIntegers) {
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 20000; ++i) {
    const int shift = static_cast<int>(random() % 63);
    const int64_t a = static_cast<int64_t>(random()), b = static_cast<int64_t>(random()) >> shift;
    // The shift runs from 1 to 62; at 62 only -2 to 1 remain, so d can be 0.
    const int64_t c = static_cast<int64_t>(random()), d = static_cast<int64_t>(random()) >> (62 - shift % 62);
    SCOPED_TRACE(::testing::Message() << a << " " << b << " " << c << " " << d);
    const __int128 n = static_cast<__int128>(a) * b + c;
    const Wide wide = Wide(a) * b + c;
    ASSERT_TRUE(wide == FromBuiltIn(n));
    ASSERT_EQ(Wide(a) * b < Wide(c) * d, static_cast<__int128>(a) * b < static_cast<__int128>(c) * d);
    // The comparison above holds for a zero d, but the built-in division below would be undefined.
    if (d == 0) continue;
    ASSERT_TRUE(wide / d == FromBuiltIn(n / d));
    ASSERT_TRUE(wide % d == FromBuiltIn(n % d));
  }
}
#endif

}  // namespace
}  // namespace zf
