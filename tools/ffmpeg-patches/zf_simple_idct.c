/*
 * The 8-bit simple inverse transform with SSE2, for 32-bit x86, where the
 * library has a vector form of it only for 64-bit processors. Its results
 * are those of the plain C form (ff_simple_idct_*_int16_8bit) for every
 * input, out-of-range coefficients included, and it leaves the block as the
 * C form leaves it, so the two can stand in for each other: the same
 * products and sums modulo 2^32, the rows' results cut to 16 bits, the
 * rows that hold only a DC coefficient taken as the C form takes them
 * (the DC times 8, cut to 16 bits), and the columns' rounding added as the
 * C form adds it (32 to the DC before it is multiplied).
 *
 * The block is transposed so that each register holds one coefficient of
 * eight rows; the row pass then works down the rows, the result is
 * transposed back, and the column pass works across the columns.
 *
 * Built into FFmpeg's libavcodec by tools/build-win32-media-libs.sh.
 */

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "libavcodec/x86/simple_idct.h"

/* The plain form's constants: cos(i * pi / 16) * sqrt(2) * 2^14, rounded. */
#define W1 22725
#define W2 21407
#define W3 19266
#define W4 16383
#define W5 12873
#define W6 8867
#define W7 4520

#define ROW_SHIFT 11
#define COL_SHIFT 20
#define DC_SHIFT 3

/* A register of four (a, b) word pairs for _mm_madd_epi16. */
#define PAIR(a, b) _mm_set_epi16((b), (a), (b), (a), (b), (a), (b), (a))

static void transpose8(__m128i m[8])
{
    const __m128i a0 = _mm_unpacklo_epi16(m[0], m[1]);
    const __m128i a1 = _mm_unpackhi_epi16(m[0], m[1]);
    const __m128i a2 = _mm_unpacklo_epi16(m[2], m[3]);
    const __m128i a3 = _mm_unpackhi_epi16(m[2], m[3]);
    const __m128i a4 = _mm_unpacklo_epi16(m[4], m[5]);
    const __m128i a5 = _mm_unpackhi_epi16(m[4], m[5]);
    const __m128i a6 = _mm_unpacklo_epi16(m[6], m[7]);
    const __m128i a7 = _mm_unpackhi_epi16(m[6], m[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2);
    const __m128i b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3);
    const __m128i b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6);
    const __m128i b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7);
    const __m128i b7 = _mm_unpackhi_epi32(a5, a7);
    m[0] = _mm_unpacklo_epi64(b0, b4);
    m[1] = _mm_unpackhi_epi64(b0, b4);
    m[2] = _mm_unpacklo_epi64(b1, b5);
    m[3] = _mm_unpackhi_epi64(b1, b5);
    m[4] = _mm_unpacklo_epi64(b2, b6);
    m[5] = _mm_unpackhi_epi64(b2, b6);
    m[6] = _mm_unpacklo_epi64(b3, b7);
    m[7] = _mm_unpackhi_epi64(b3, b7);
}

/*
 * One pass over four lanes: x[k] holds coefficient k of each lane as
 * (x0, x4), (x2, x6), (x1, x3), (x5, x7) word pairs; out[j] gets output j
 * of each lane as 32-bit sums before the shift.
 */
static void pass4(__m128i p04, __m128i p26, __m128i p13, __m128i p57, __m128i rounding, __m128i out[8])
{
    const __m128i e0 = _mm_add_epi32(_mm_madd_epi16(p04, PAIR(W4, W4)), rounding);
    const __m128i e1 = _mm_add_epi32(_mm_madd_epi16(p04, PAIR(W4, -W4)), rounding);
    const __m128i f0 = _mm_madd_epi16(p26, PAIR(W2, W6));
    const __m128i f1 = _mm_madd_epi16(p26, PAIR(W6, -W2));
    const __m128i a0 = _mm_add_epi32(e0, f0);
    const __m128i a1 = _mm_add_epi32(e1, f1);
    const __m128i a2 = _mm_sub_epi32(e1, f1);
    const __m128i a3 = _mm_sub_epi32(e0, f0);
    const __m128i b0 = _mm_add_epi32(_mm_madd_epi16(p13, PAIR(W1, W3)), _mm_madd_epi16(p57, PAIR(W5, W7)));
    const __m128i b1 = _mm_add_epi32(_mm_madd_epi16(p13, PAIR(W3, -W7)), _mm_madd_epi16(p57, PAIR(-W1, -W5)));
    const __m128i b2 = _mm_add_epi32(_mm_madd_epi16(p13, PAIR(W5, -W1)), _mm_madd_epi16(p57, PAIR(W7, W3)));
    const __m128i b3 = _mm_add_epi32(_mm_madd_epi16(p13, PAIR(W7, -W5)), _mm_madd_epi16(p57, PAIR(W3, -W1)));
    out[0] = _mm_add_epi32(a0, b0);
    out[1] = _mm_add_epi32(a1, b1);
    out[2] = _mm_add_epi32(a2, b2);
    out[3] = _mm_add_epi32(a3, b3);
    out[4] = _mm_sub_epi32(a3, b3);
    out[5] = _mm_sub_epi32(a2, b2);
    out[6] = _mm_sub_epi32(a1, b1);
    out[7] = _mm_sub_epi32(a0, b0);
}

/*
 * The transform of eight lanes: x[k] holds coefficient k of each lane;
 * lo[j] and hi[j] get output j of lanes 0 to 3 and 4 to 7 as 32-bit sums.
 */
static void pass8(const __m128i x[8], __m128i rounding, __m128i lo[8], __m128i hi[8])
{
    pass4(_mm_unpacklo_epi16(x[0], x[4]), _mm_unpacklo_epi16(x[2], x[6]), _mm_unpacklo_epi16(x[1], x[3]),
          _mm_unpacklo_epi16(x[5], x[7]), rounding, lo);
    pass4(_mm_unpackhi_epi16(x[0], x[4]), _mm_unpackhi_epi16(x[2], x[6]), _mm_unpackhi_epi16(x[1], x[3]),
          _mm_unpackhi_epi16(x[5], x[7]), rounding, hi);
}

/* The row pass: the block's rows in m[] on entry, the rows' results on return. */
static void rows(__m128i m[8])
{
    __m128i lo[8], hi[8];
    __m128i ac, dc_only, dc;
    int k;

    transpose8(m);
    ac = _mm_or_si128(_mm_or_si128(_mm_or_si128(m[1], m[2]), _mm_or_si128(m[3], m[4])),
                      _mm_or_si128(_mm_or_si128(m[5], m[6]), m[7]));
    dc_only = _mm_cmpeq_epi16(ac, _mm_setzero_si128());
    dc = _mm_slli_epi16(m[0], DC_SHIFT);
    pass8(m, _mm_set1_epi32(1 << (ROW_SHIFT - 1)), lo, hi);
    for (k = 0; k < 8; k++) {
        /* The shifted sum cut to its low 16 bits, sign and all. */
        const __m128i l = _mm_srai_epi32(_mm_slli_epi32(lo[k], 16 - ROW_SHIFT), 16);
        const __m128i h = _mm_srai_epi32(_mm_slli_epi32(hi[k], 16 - ROW_SHIFT), 16);
        const __m128i full = _mm_packs_epi32(l, h);
        m[k] = _mm_or_si128(_mm_and_si128(dc_only, dc), _mm_andnot_si128(dc_only, full));
    }
    transpose8(m);
}

/* The column pass of the rows' results m[]: output row k as 16-bit values. */
static void columns(const __m128i m[8], __m128i out[8])
{
    __m128i lo[8], hi[8];
    int k;

    pass8(m, _mm_set1_epi32(W4 * ((1 << (COL_SHIFT - 1)) / W4)), lo, hi);
    for (k = 0; k < 8; k++)
        out[k] = _mm_packs_epi32(_mm_srai_epi32(lo[k], COL_SHIFT), _mm_srai_epi32(hi[k], COL_SHIFT));
}

/* The row pass over the block, its results stored back as the C form stores them. */
static void row_pass(int16_t *block, __m128i m[8])
{
    int k;

    for (k = 0; k < 8; k++)
        m[k] = _mm_loadu_si128((const __m128i *)(block + 8 * k));
    rows(m);
    for (k = 0; k < 8; k++)
        _mm_storeu_si128((__m128i *)(block + 8 * k), m[k]);
}

void ff_zf_simple_idct_sse2(int16_t *block)
{
    __m128i m[8], out[8];
    int k;

    row_pass(block, m);
    columns(m, out);
    for (k = 0; k < 8; k++)
        _mm_storeu_si128((__m128i *)(block + 8 * k), out[k]);
}

void ff_zf_simple_idct_put_sse2(uint8_t *dest, ptrdiff_t line_size, int16_t *block)
{
    __m128i m[8], out[8];
    int k;

    row_pass(block, m);
    columns(m, out);
    for (k = 0; k < 8; k++)
        _mm_storel_epi64((__m128i *)(dest + k * line_size), _mm_packus_epi16(out[k], out[k]));
}

void ff_zf_simple_idct_add_sse2(uint8_t *dest, ptrdiff_t line_size, int16_t *block)
{
    __m128i m[8], out[8];
    int k;

    row_pass(block, m);
    columns(m, out);
    for (k = 0; k < 8; k++) {
        uint8_t *line = dest + k * line_size;
        const __m128i pixels = _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i *)line), _mm_setzero_si128());
        const __m128i sum = _mm_add_epi16(pixels, out[k]);
        _mm_storel_epi64((__m128i *)line, _mm_packus_epi16(sum, sum));
    }
}
