/*
 * Chooses a copy routine from the cached CPU flags and the shape of the plane, then runs it over
 * one block or over separate rows.
 */
#include "framework/copy_rows.h"

#include <cstddef>
#include <cstring>

#include "framework/copy_rows_kernels.h"
#include "framework/cpu_features.h"

namespace zf {
namespace {

bool HasAll(int32_t flags, int32_t wanted) { return (flags & wanted) == wanted; }

bool MultipleOf8(intptr_t value) { return (value & 7) == 0; }

// The row form for a plane: the aligned one when every row starts and ends
// on an 8-byte boundary of the destination, the unaligned one otherwise.
CopyRowFn PickCopyRow(int32_t flags, const uint8_t* dst, int32_t dst_pitch, int32_t src_pitch, int32_t row_size) {
  // An aligned dst and dst_pitch align every row start, and row_size then aligns the row ends. For
  // example, row_size 180 leaves 180 & 7 = 4 and takes the unaligned form.
  const bool aligned = MultipleOf8(reinterpret_cast<intptr_t>(dst)) && MultipleOf8(dst_pitch) &&
                       MultipleOf8(src_pitch) && MultipleOf8(row_size);
  if (HasAll(flags, CPU_SSE2)) return aligned ? CopyRowAligned_SSE2 : CopyRowUnaligned_SSE2;
  return aligned ? CopyRowAligned_ISSE : CopyRowUnaligned_ISSE;
}

}  // namespace

void CopyRows(uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch, int32_t row_size,
              int32_t height) {
  // Must come before the casts below, which would turn a negative size into a huge one.
  if (height <= 0 || row_size <= 0) return;
  const int32_t flags = CachedCpuFlags();
  const bool one_block = height == 1 || (src_pitch == row_size && dst_pitch == row_size);
  const auto row_bytes = static_cast<size_t>(row_size);

  if (!HasAll(flags, CPU_ISSE)) {
    if (one_block) {
      std::memcpy(dst, src, row_bytes * static_cast<size_t>(height));
      return;
    }
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(dst + static_cast<ptrdiff_t>(y) * dst_pitch, src + static_cast<ptrdiff_t>(y) * src_pitch,
                  row_bytes);
    }
    return;
  }

  if (one_block) {
    FastCopy(dst, src, static_cast<uint32_t>(row_size) * static_cast<uint32_t>(height));
    return;
  }
  const CopyRowFn copy_row = PickCopyRow(flags, dst, dst_pitch, src_pitch, row_size);
  for (int32_t y = height - 1; y >= 0; --y) {
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * src_pitch;
    // The row forms need at least 64 bytes, because they store 8-byte pieces up to a 64-byte
    // boundary without checking row_size.
    if (row_size < 64) {
      for (int32_t x = row_size - 1; x >= 0; --x) d[x] = s[x];
    } else {
      copy_row(d, s, row_size);
    }
  }
  // Needed after the SSE2 forms too: their streaming stores are weakly ordered, and the row forms
  // do not fence themselves.
  EndRows_ISSE();
}

void* FastCopy(void* dst, const void* src, uint32_t n) {
  const int32_t flags = CachedCpuFlags();
  // Both bits are required, so a word with CPU_SSE2 alone falls through to memcpy.
  if (HasAll(flags, CPU_ISSE | CPU_SSE2)) return FastCopy_SSE2(dst, src, n);
  if (HasAll(flags, CPU_ISSE)) return FastCopy_ISSE(dst, src, n);
  return std::memcpy(dst, src, n);
}

}  // namespace zf
