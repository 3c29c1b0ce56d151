#ifndef ZF_PLATFORM_DOUBLE_ROUNDING_H_
#define ZF_PLATFORM_DOUBLE_ROUNDING_H_

#include <cstdint>

namespace zf {

// While it lives, floating-point arithmetic rounds each result to double
// precision. A 32-bit build that computes on the x87 unit otherwise rounds
// to 64 bits of mantissa first and then to 53 when it stores, and that
// double rounding makes about one quotient in 4,000 one unit in the last
// place off a build that computes in double precision. Elsewhere it does
// nothing.
class DoubleRounding {
 public:
  DoubleRounding();
  ~DoubleRounding();
  DoubleRounding(const DoubleRounding&) = delete;
  DoubleRounding& operator=(const DoubleRounding&) = delete;

 private:
  uint16_t saved_control = 0;  // the x87 control word to put back
};

}  // namespace zf

#endif  // ZF_PLATFORM_DOUBLE_ROUNDING_H_
