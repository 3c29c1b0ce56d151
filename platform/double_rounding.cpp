#include "platform/double_rounding.h"

namespace zf {

#if defined(__i386__) && !defined(__SSE2_MATH__)

namespace {

// Precision control, bits 8 and 9 of the x87 control word: 10b rounds to
// a 53-bit mantissa.
constexpr uint16_t PRECISION_MASK = 0x0300;
constexpr uint16_t PRECISION_DOUBLE = 0x0200;

}  // namespace

DoubleRounding::DoubleRounding() {
  __asm__ volatile("fnstcw %0" : "=m"(saved_control));
  const uint16_t control = static_cast<uint16_t>((saved_control & ~PRECISION_MASK) | PRECISION_DOUBLE);
  __asm__ volatile("fldcw %0" : : "m"(control));
}

DoubleRounding::~DoubleRounding() { __asm__ volatile("fldcw %0" : : "m"(saved_control)); }

#else

DoubleRounding::DoubleRounding() = default;
DoubleRounding::~DoubleRounding() = default;

#endif

}  // namespace zf
