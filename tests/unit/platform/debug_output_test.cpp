/*
 * Checks that DebugOutput expands printf-style arguments, negative and unsigned numbers included,
 * and that each call reaches the capture as its own text, in order.
 */
#include "platform/debug_output.h"

#include <gtest/gtest.h>

#include "test_environment.h"

namespace zf {
namespace {

TEST(DebugOutput, FormatsIntoTheSink) {
  test::ReportCapture capture;
  DebugOutput("%s: frame %d of %u", "AlignPlanar", -3, 12u);
  DebugOutput("plain text");
  ASSERT_EQ(capture.Reports().size(), 2u);
  EXPECT_EQ(capture.Reports()[0], "AlignPlanar: frame -3 of 12");
  EXPECT_EQ(capture.Reports()[1], "plain text");
}

}  // namespace
}  // namespace zf
