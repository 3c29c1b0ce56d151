/*
 * Checks the two parsers that turn the start of a text into a number and ignore whatever follows
 * it. Text without a number gives 0. Values out of range are clamped for integers and become
 * infinity or zero for decimals, and the decimal mark is the point alone.
 */
#include "source/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zf {
namespace {

struct IntegerCase {
  const char* text;
  int32_t value;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, ReadsLeadingDigits) { EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value); }

// "0x10" gives 0 because reading stops at the x, and "- 5" because a digit must follow the sign
// directly. The 32-digit rows need the clamp to act while digits are still being read, since the
// sum would not fit 64 bits either.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntegerTest,
    ::testing::Values(IntegerCase{"", 0}, IntegerCase{"42", 42}, IntegerCase{"  -17", -17}, IntegerCase{"+8", 8},
                      IntegerCase{" 7xyz", 7}, IntegerCase{"abc", 0}, IntegerCase{"12,5", 12},
                      IntegerCase{"12.5", 12}, IntegerCase{"\t\n\v\f\r5", 5}, IntegerCase{"- 5", 0},
                      IntegerCase{"0x10", 0}, IntegerCase{"007", 7}, IntegerCase{"2147483647", INT32_MAX},
                      IntegerCase{"2147483648", INT32_MAX}, IntegerCase{"-2147483648", INT32_MIN},
                      IntegerCase{"-2147483649", INT32_MIN},
                      IntegerCase{"99999999999999999999999999999999", INT32_MAX},
                      IntegerCase{"-99999999999999999999999999999999", INT32_MIN}));

struct DecimalCase {
  const char* text;
  double value;
};

class ParseDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTest, ReadsLeadingNumber) {
  const double got = ParseDecimal(GetParam().text);
  EXPECT_EQ(got, GetParam().value) << "'" << GetParam().text << "'";
  // -0.0 compares equal to 0.0, so the sign needs a check of its own.
  EXPECT_EQ(std::signbit(got), std::signbit(GetParam().value)) << "'" << GetParam().text << "'";
}

constexpr double INF = std::numeric_limits<double>::infinity();

// An exponent mark without digits is left out, so "2.5e+" is 2.5. The exponent may not be judged
// alone: "0.0000001e315" is 1e308 and still fits, while "0.0001e-320" is 1e-324, below half the
// smallest double, and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimalTest,
    ::testing::Values(DecimalCase{"12.5", 12.5}, DecimalCase{"12,5", 12.0}, DecimalCase{"abc", 0.0},
                      DecimalCase{"", 0.0}, DecimalCase{" -0.25", -0.25}, DecimalCase{"+3", 3.0},
                      DecimalCase{"5.", 5.0}, DecimalCase{".5", 0.5}, DecimalCase{".", 0.0},
                      DecimalCase{"-.", -0.0}, DecimalCase{"1e3", 1000.0}, DecimalCase{"1E-2", 0.01},
                      DecimalCase{"2.5e", 2.5}, DecimalCase{"2.5e+", 2.5}, DecimalCase{"10.25s", 10.25},
                      DecimalCase{"60.5", 60.5}, DecimalCase{"1e400", INF}, DecimalCase{"-1e400", -INF},
                      DecimalCase{"1e-400", 0.0}, DecimalCase{"-1e-400", -0.0}, DecimalCase{"0.0001e-320", 0.0},
                      DecimalCase{"0.0000001e315", 1e308}, DecimalCase{"inf", 0.0}, DecimalCase{"nan", 0.0},
                      DecimalCase{"0x1p3", 0.0}));

// The digits and the exponent have to be weighed together: 400 zeros after the point and a 1 make
// 1e-401, which is 0, but with e800 the value is 1e399 and overflows.
TEST(ParseDecimal, ManyDigitsOverflowOrUnderflowByTheirMagnitude) {
  EXPECT_EQ(ParseDecimal(("1" + std::string(400, '0')).c_str()), INF);
  EXPECT_EQ(ParseDecimal(("0." + std::string(400, '0') + "1").c_str()), 0.0);
  EXPECT_EQ(ParseDecimal(("0." + std::string(400, '0') + "1e800").c_str()), INF);
}

}  // namespace
}  // namespace zf
