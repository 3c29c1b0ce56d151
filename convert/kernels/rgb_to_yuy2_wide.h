#ifndef ZF_CONVERT_KERNELS_RGB_TO_YUY2_WIDE_H_
#define ZF_CONVERT_KERNELS_RGB_TO_YUY2_WIDE_H_

// What the 256-bit and 512-bit forms of the RGB rows share: the lifted luma
// their word arithmetic relies on, and the constants of a matrix spread over
// a register. Only the files compiled for those instructions include it.

#include "convert/kernels/rgb_to_yuy2.h"

namespace zf {

// Luma goes through as Y - lift, lift = -luma_bias / 2 (16 for the studio
// matrices, 0 for the others): then Y0 + Y1 + luma_bias, what chroma takes,
// is the sum of the two lifted values, and the lift comes back in one byte
// add where the luma is packed.
constexpr int Lift(const VectorMatrix& m) { return -m.luma_bias / 2; }

// Every matrix keeps the lifted luma within 0..255 (the studio ones give
// Y >= 16), so 4 x (Y0 + Y1 + luma_bias) fits a signed word; and twice the
// blue and red weights fit words, as the doubled sums need.
constexpr bool LiftedLumaFitsWords() {
  for (const VectorMatrix& m : VECTOR_MATRICES) {
    const int lowest = (m.luma_offset >> 15) - Lift(m);
    const int highest = ((255 * (m.kr + m.kg + m.kb) + m.luma_offset) >> 15) - Lift(m);
    if (m.luma_bias % 2 != 0 || lowest < 0 || 8 * highest > 32767 || 2 * m.kr > 32767 || 2 * m.kb > 32767) {
      return false;
    }
  }
  return true;
}
static_assert(LiftedLumaFitsWords());

// The register types of a form: SPREAD gives its register with one value in
// every dword, word or byte (Dwords, Words, Bytes).
template <typename SPREAD>
struct WideForm {
  using V = decltype(SPREAD::Bytes(0));

  // The constants of one matrix in every lane.
  struct Constants;

  // What the pairs of one conversion give before they are packed.
  struct PairValues {
    V luma;  // Y0 - lift, Y1 - lift of each pair, words
    V u_v;   // U - 128, V - 128 of each pair, words not yet clamped
  };
};

template <typename SPREAD>
struct WideForm<SPREAD>::Constants {
  explicit Constants(const VectorMatrix& m)
      : blue_red(SPREAD::Dwords(static_cast<uint16_t>(2 * m.kb) | (2 * m.kr) << 16)),
        green(SPREAD::Dwords(static_cast<uint16_t>(m.kg) | m.kg << 16)),
        luma_offset(SPREAD::Dwords(2 * (m.luma_offset - (Lift(m) << 15)))),
        lift(SPREAD::Bytes(static_cast<char>(Lift(m)))),
        minus_scale(SPREAD::Words(static_cast<int16_t>(-m.chroma_scale))),
        chroma(SPREAD::Dwords(static_cast<uint16_t>(m.ku) | m.kv << 16)),
        twice(SPREAD::Dwords(0x00010001)) {
    // Seen as a constant, the multiply by it would become a shift and an
    // add; hidden from the compiler, it stays one instruction.
    asm("" : "+v"(twice));
  }

  V blue_red;     // 2 kB, 2 kR
  V green;        // kG, kG
  V luma_offset;  // twice the offset, less the lift
  V lift;         // in every byte
  V minus_scale;  // -chroma_scale in every word
  V chroma;       // kU, kV
  V twice;        // 1, 1
};

}  // namespace zf

#endif  // ZF_CONVERT_KERNELS_RGB_TO_YUY2_WIDE_H_
