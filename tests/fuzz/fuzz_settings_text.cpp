// Settings texts read as numbers, against a plain model of their rules:
// white space, a sign, then the longest run that forms a decimal number;
// integers saturate at the 32-bit limits, decimals are rounded as the C
// library rounds them (an overflow gives an infinity), hexadecimal, "inf"
// and "nan" give 0.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "source/decimal_text.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int32_t ModelInteger(const char* text) {
  // strtoll takes the same lead and digits in base 10; only the 32-bit
  // saturation is ours.
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

double ModelDecimal(const char* text) {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  std::string number;
  if (*p == '-' || *p == '+') number += *p++;
  bool digits = false;
  for (; IsDigit(*p); ++p, digits = true) number += *p;
  if (*p == '.') {
    number += *p++;
    for (; IsDigit(*p); ++p, digits = true) number += *p;
  }
  if (!digits) return number[0] == '-' ? -0.0 : 0.0;  // the sign is kept
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '-' || *q == '+') ++q;
    if (IsDigit(*q)) {
      for (; *p && (p < q || IsDigit(*p)); ++p) number += *p;
    }
  }
  // Only decimal characters reach strtod, in the C locale of this process.
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // stops at a zero byte, as a setting does
  const int32_t integer = zf::ParseInteger(text.c_str());
  zf::fuzz::Require(integer == ModelInteger(text.c_str()), "ParseInteger differs from the model");
  const double decimal = zf::ParseDecimal(text.c_str());
  const double model = ModelDecimal(text.c_str());
  zf::fuzz::Require(std::memcmp(&decimal, &model, sizeof decimal) == 0, "ParseDecimal differs from the model");
  return 0;
}
