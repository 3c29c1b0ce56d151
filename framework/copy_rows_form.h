#ifndef ZF_FRAMEWORK_COPY_ROWS_FORM_H_
#define ZF_FRAMEWORK_COPY_ROWS_FORM_H_

// The loop structure shared by the instruction-set forms of the row copy and
// of FastCopy. Included only by those forms' files: everything here has
// internal linkage, so each form gets its own copy compiled with its own
// instruction set, and no copy can be merged into another.
//
// A form supplies, as static members of `Ops`:
//   Stream8(d, s)      8 bytes with cache-bypassing stores
//   CopyBlock(d, s)    64 bytes with ordinary stores
//   StreamBlock(d, s)  64 bytes with cache-bypassing stores
//   Prefetch(p)        a non-temporal prefetch hint
//   FenceAndEmpty()    the MMX state emptied and a store fence

#include <cstdint>
#include <cstring>

namespace zf {
namespace {

// The thresholds of the streaming copy, and why. Below 64 KiB (1024 blocks)
// a copy fits in the caches of the processors this form was tuned for, so
// its stores stay ordinary: bypassing the cache only pays once the
// destination would push out more than it keeps. From about 197 KiB (3152
// blocks) on, a plane is too long for the prefetch hint alone to keep the
// loads ahead, so each 8 KiB chunk (128 blocks, a size the first-level
// cache holds beside everything else) is read in first, from its end down,
// and then streamed out. The hint looks 568 bytes ahead: about nine cache
// lines, as far as the loop gets while one line comes from memory. Whether
// a plane takes this copy at all is CopyRowsFor's choice.
constexpr uint32_t PREFETCH_AHEAD = 568;
constexpr uint32_t STREAMED_BLOCKS = 1024;  // from here on the stores bypass the cache
constexpr uint32_t WARMED_BLOCKS = 3152;    // from here on the source is warmed in chunks
constexpr uint32_t CHUNK_BLOCKS = 128;

// Reads one byte, so that its cache line is loaded; the value is discarded.
inline void TouchByte(const uint8_t* p) {
  const uint8_t value = *p;
  asm volatile("" : : "r"(value));
}

inline void TouchWord(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);
  asm volatile("" : : "r"(value));
}

template <class Ops>
void CopyRowForm(uint8_t* dst, const uint8_t* src, int32_t row_size, bool aligned) {
  // Warm the source row from its last cache line down. A single byte is read
  // at each line, so the last one cannot reach past the row.
  const auto src_address = reinterpret_cast<uintptr_t>(src);
  for (intptr_t at = static_cast<intptr_t>(((src_address + row_size - 1) & ~uintptr_t{63}) - src_address); at >= 0;
       at -= 64) {
    TouchByte(src + at);
  }

  if (!aligned) Ops::Stream8(dst, src);
  const auto dst_address = reinterpret_cast<uintptr_t>(dst);
  int32_t at = static_cast<int32_t>(-dst_address & 7);
  const int32_t line_start = static_cast<int32_t>(-dst_address & 63);
  for (; at < line_start; at += 8) Ops::Stream8(dst + at, src + at);
  for (; at + 64 <= row_size; at += 64) Ops::StreamBlock(dst + at, src + at);
  for (; at + 8 <= row_size; at += 8) Ops::Stream8(dst + at, src + at);
  if (!aligned) Ops::Stream8(dst + row_size - 8, src + row_size - 8);
}

// Copies `blocks` blocks of 64 bytes, each after a prefetch hint for the
// source PREFETCH_AHEAD bytes on.
template <class Ops, bool kStreamed>
void CopyBlocksPrefetched(uint8_t* d, const uint8_t* s, uint32_t blocks) {
  for (; blocks > 0; --blocks, d += 64, s += 64) {
    Ops::Prefetch(s + PREFETCH_AHEAD);
    if constexpr (kStreamed) {
      Ops::StreamBlock(d, s);
    } else {
      Ops::CopyBlock(d, s);
    }
  }
}

template <class Ops>
void* FastCopyForm(void* dst, const void* src, uint32_t n) {
  auto* d = static_cast<uint8_t*>(dst);
  const auto* s = static_cast<const uint8_t*>(src);
  if (n >= 64) {
    // Planes of 32 KiB to 64 KiB are copied as they lie.
    if (n <= 32768 || n > 65536) {
      const uint32_t head = static_cast<uint32_t>(-reinterpret_cast<uintptr_t>(d) & 7);
      for (uint32_t i = 0; i < head; ++i) *d++ = *s++;
      n -= head;
    }
    uint32_t blocks = n / 64;
    n %= 64;
    if (blocks < STREAMED_BLOCKS) {
      CopyBlocksPrefetched<Ops, false>(d, s, blocks);
    } else if (blocks < WARMED_BLOCKS) {
      CopyBlocksPrefetched<Ops, true>(d, s, blocks);
    } else {
      // Each chunk is warmed from its end down, then streamed out. While it
      // streams, the next chunk is requested line by line, so that reading
      // the source overlaps writing the destination.
      for (; blocks >= CHUNK_BLOCKS; blocks -= CHUNK_BLOCKS) {
        for (intptr_t at = (CHUNK_BLOCKS - 1) * 64; at >= 0; at -= 64) TouchWord(s + at);
        for (uint32_t i = 0; i < CHUNK_BLOCKS; ++i, d += 64, s += 64) {
          Ops::Prefetch(s + CHUNK_BLOCKS * 64);
          Ops::StreamBlock(d, s);
        }
      }
      CopyBlocksPrefetched<Ops, true>(d, s, blocks);
    }
    d += blocks * 64;
    s += blocks * 64;
  }
  for (uint32_t words = (n >> 2) % 16; words > 0; --words, d += 4, s += 4) std::memcpy(d, s, 4);
  for (uint32_t bytes = n % 4; bytes > 0; --bytes) *d++ = *s++;
  Ops::FenceAndEmpty();
  return dst;
}

}  // namespace
}  // namespace zf

#endif  // ZF_FRAMEWORK_COPY_ROWS_FORM_H_
