#ifndef ZF_AGENTS_ZFVORBIS_DVD_NAV_PACK_H_
#define ZF_AGENTS_ZFVORBIS_DVD_NAV_PACK_H_

#include <cstdint>

#include "agents/zfvorbis/dvd/disc.h"

namespace zf {

// When a VOBU's pictures are on screen, on the clock of its cell's
// packets, in DVD_CLOCK ticks: from `start` until `end`.
struct VobuTimes {
  int64_t start = 0;
  int64_t end = 0;
};

// Reads the navigation pack that begins the VOBU at `sector` of title set
// `title_set`. False when it cannot be read or is not a navigation pack.
bool ReadVobuTimes(DvdDisc& disc, int title_set, uint32_t sector, VobuTimes* times);

// Whether any of the `count` sectors from `first` on of title set
// `title_set` carries a scrambled packet: a disc whose VOBs are encrypted,
// which cannot be decoded without the keys. A sector that cannot be read
// says nothing.
bool HoldsScrambledPacks(DvdDisc& disc, int title_set, uint32_t first, uint32_t count);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_NAV_PACK_H_
