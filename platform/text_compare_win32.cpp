/*
 * Leaves the comparison to lstrcmpiA, which follows the user's locale.
 */
#include "platform/text_compare.h"

#include <windows.h>

namespace zf {

int CompareNoCase(const char* a, const char* b) { return lstrcmpiA(a, b); }

}  // namespace zf
