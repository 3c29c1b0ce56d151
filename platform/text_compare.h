#ifndef ZF_PLATFORM_TEXT_COMPARE_H_
#define ZF_PLATFORM_TEXT_COMPARE_H_

namespace zf {

// Compares two zero-terminated texts ignoring case: negative, 0 or positive
// as a sorts before, with or after b (the system comparison on Windows, an
// ASCII comparison elsewhere).
int CompareNoCase(const char* a, const char* b);

}  // namespace zf

#endif  // ZF_PLATFORM_TEXT_COMPARE_H_
