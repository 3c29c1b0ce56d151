/*
 * Checks CompareNoCase for equality across case, order by letter, a prefix before the longer text,
 * and empty strings.
 */
#include "platform/text_compare.h"

#include <gtest/gtest.h>

namespace zf {
namespace {

// Reduces a result to -1, 0 or 1, so the cases fix no magnitude.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareNoCase, IgnoresCaseAndOrdersTheRest) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"Rec709", "rEC709", 0}, {"", "", 0},     {"abc", "ABD", -1},
      {"ABD", "abc", 1},       {"ab", "ABC", -1}, {"x", "", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.sign) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace zf
