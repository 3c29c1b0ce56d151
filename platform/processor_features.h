#ifndef ZF_PLATFORM_PROCESSOR_FEATURES_H_
#define ZF_PLATFORM_PROCESSOR_FEATURES_H_

namespace zf {

// What the processor identification instruction says of the running
// processor, and of the register state the operating system saves: the one
// place its leaves and bits are read. All false off x86 and without the
// instruction.
struct ProcessorFeatures {
  bool identified = false;  // the instruction exists
  bool leaves = false;      // it reports a leaf beyond 0
  bool mmx = false;
  bool sse = false;
  bool sse2 = false;
  bool sse3 = false;
  bool mmx_extensions = false;
  bool three_d_now = false;
  bool three_d_now_ext = false;
  // With the vector register state saved: AVX2 (leaf 7); and the 512-bit
  // instructions the widest kernel rows use, AVX-512 F, BW, VBMI and VNNI,
  // with the mask and 512-bit register state too.
  bool avx2 = false;
  bool avx512 = false;
};

// The running processor's, read at the first call.
const ProcessorFeatures& Processor();

// Processor().avx2 and .avx512: they never change the flag word, and let a
// kernel that the word selected use faster instructions for the same bytes.
inline bool HasAvx2() { return Processor().avx2; }
inline bool HasAvx512() { return Processor().avx512; }

}  // namespace zf

#endif  // ZF_PLATFORM_PROCESSOR_FEATURES_H_
