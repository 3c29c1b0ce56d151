/*
 * Compares byte by byte after lowering A to Z, whatever the locale.
 */
#include "platform/text_compare.h"

namespace zf {
namespace {

unsigned char LowerAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const unsigned char x = LowerAscii(*a);
    const unsigned char y = LowerAscii(*b);
    // A text that ends first sorts first: "ab" against "abc" returns 0 - 'c'.
    if (x != y || x == 0) return x - y;
  }
}

}  // namespace zf
