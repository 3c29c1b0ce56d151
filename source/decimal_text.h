#ifndef ZF_SOURCE_DECIMAL_TEXT_H_
#define ZF_SOURCE_DECIMAL_TEXT_H_

#include <cstdint>

namespace zf {

// Numbers in settings texts, read the same whatever locale the process runs
// in: leading white space (space, \t, \n, \v, \f, \r), an optional sign, then
// the number; reading stops at the first character that does not belong to
// it, and a text without digits gives 0.

// Decimal digits. A value beyond the 32-bit range gives INT32_MAX or
// INT32_MIN.
int32_t ParseInteger(const char* text);

// Digits with an optional '.' and fraction, and an optional exponent
// (e or E, optional sign, digits). Always '.' as the decimal point, never
// ','. A magnitude too large gives an infinity, one too small 0 (with the
// sign kept). Hexadecimal, "inf" and "nan" texts give 0.
double ParseDecimal(const char* text);

}  // namespace zf

#endif  // ZF_SOURCE_DECIMAL_TEXT_H_
