#include "source/decimal_text.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace zf {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips white space and a sign; true when the sign was '-'.
bool SkipLead(const char*& p) {
  while (IsSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  return negative;
}

// For a number the conversion found out of range: true when it is too large
// (its leading digit stands at a positive power of ten), false when too small.
bool Overflows(const char* p, const char* end) {
  int64_t magnitude = 0;
  bool leading_digit_seen = false;
  bool in_fraction = false;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      in_fraction = true;
    } else if (!leading_digit_seen && *p == '0') {
      if (in_fraction) --magnitude;
    } else {
      leading_digit_seen = true;
      if (!in_fraction) ++magnitude;
    }
  }
  if (p < end) {
    ++p;  // the exponent
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t exponent = 0;
    for (; p < end; ++p) exponent = exponent < 100000 ? exponent * 10 + (*p - '0') : exponent;
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude > 0;
}

}  // namespace

int32_t ParseInteger(const char* text) {
  const char* p = text;
  const bool negative = SkipLead(p);
  constexpr int64_t LIMIT = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > LIMIT) value = LIMIT;
  }
  if (negative) return static_cast<int32_t>(-value);
  return value >= LIMIT ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

double ParseDecimal(const char* text) {
  const char* p = text;
  const bool negative = SkipLead(p);
  // Only a digit, or a point followed by a digit, starts a number.
  if (!IsDigit(*p) && !(*p == '.' && IsDigit(p[1]))) return negative ? -0.0 : 0.0;
  const char* end = p + std::strlen(p);
  double value = 0.0;
  const std::from_chars_result got = std::from_chars(p, end, value, std::chars_format::general);
  if (got.ec == std::errc::result_out_of_range) {
    value = Overflows(p, got.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace zf
