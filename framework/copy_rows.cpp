#include "framework/copy_rows.h"

#include <cstddef>
#include <cstring>

#include "framework/copy_rows_kernels.h"
#include "framework/cpu_features.h"

namespace zf {
namespace {

bool HasAll(int32_t flags, int32_t wanted) { return (flags & wanted) == wanted; }

bool MultipleOf8(intptr_t value) { return (value & 7) == 0; }

// Plane sizes from which cache-bypassing stores pay. A destination the next
// step reads is best left in the cache for as long as the last-level cache
// can hold it with the source: 16 MiB is more than a 4K picture's luma
// plane and half the last-level cache of current desktop processors. One
// that nobody reads soon only costs cache room: from 256 KiB on (about a
// 720 x 480 luma plane) streaming past the cache is faster than ordinary
// stores, which first read every destination line; below that the lines
// fit in the second-level cache and ordinary stores win.
constexpr int64_t STREAM_READ_NEXT = int64_t{16} << 20;
constexpr int64_t STREAM_READ_LATER = int64_t{256} << 10;

// Plain copies: one block, or row by row from the first row.
void PlainRows(uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch, int32_t row_size,
               int32_t height, bool one_block) {
  const auto row_bytes = static_cast<size_t>(row_size);
  if (one_block) {
    std::memcpy(dst, src, row_bytes * static_cast<size_t>(height));
    return;
  }
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(dst + static_cast<ptrdiff_t>(y) * dst_pitch, src + static_cast<ptrdiff_t>(y) * src_pitch,
                row_bytes);
  }
}

bool OneBlock(int32_t dst_pitch, int32_t src_pitch, int32_t row_size, int32_t height) {
  return height == 1 || (src_pitch == row_size && dst_pitch == row_size);
}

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
  if (height <= 0 || row_size <= 0) return;
  const int32_t flags = CachedCpuFlags();
  const bool one_block = OneBlock(dst_pitch, src_pitch, row_size, height);
  if (!HasAll(flags, CPU_ISSE)) return PlainRows(dst, dst_pitch, src, src_pitch, row_size, height, one_block);

  if (one_block) {
    FastCopy(dst, src, static_cast<uint32_t>(row_size) * static_cast<uint32_t>(height));
    return;
  }
  const CopyRowFn copy_row = PickCopyRow(flags, dst, dst_pitch, src_pitch, row_size);
  for (int32_t y = height - 1; y >= 0; --y) {
    uint8_t* d = dst + static_cast<ptrdiff_t>(y) * dst_pitch;
    const uint8_t* s = src + static_cast<ptrdiff_t>(y) * src_pitch;
    if (row_size < 64) {
      for (int32_t x = row_size - 1; x >= 0; --x) d[x] = s[x];
    } else {
      copy_row(d, s, row_size);
    }
  }
  EndRows_ISSE();
}

void CopyRowsFor(CopyTarget target, uint8_t* dst, int32_t dst_pitch, const uint8_t* src, int32_t src_pitch,
                 int32_t row_size, int32_t height) {
  if (height <= 0 || row_size <= 0) return;
  const int64_t bytes = int64_t{row_size} * height;
  const bool one_block = OneBlock(dst_pitch, src_pitch, row_size, height);
  // Streamed rows that start or end inside a cache line leave the processor
  // partial lines to write, slower than ordinary stores.
  const bool whole_lines =
      one_block || (reinterpret_cast<uintptr_t>(dst) % 64 == 0 && dst_pitch % 64 == 0 && row_size % 64 == 0);
  const int64_t stream_from = target == CopyTarget::READ_NEXT ? STREAM_READ_NEXT : STREAM_READ_LATER;
  if (bytes >= stream_from && whole_lines) return CopyRows(dst, dst_pitch, src, src_pitch, row_size, height);
  PlainRows(dst, dst_pitch, src, src_pitch, row_size, height, one_block);
}

void* FastCopy(void* dst, const void* src, uint32_t n) {
  const int32_t flags = CachedCpuFlags();
  // Both bits are required, so a word with CPU_SSE2 alone falls through to memcpy.
  if (HasAll(flags, CPU_ISSE | CPU_SSE2)) return FastCopy_SSE2(dst, src, n);
  if (HasAll(flags, CPU_ISSE)) return FastCopy_ISSE(dst, src, n);
  return std::memcpy(dst, src, n);
}

}  // namespace zf
