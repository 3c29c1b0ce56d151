#ifndef ZF_AGENTS_ZFVORBIS_DVD_CHAPTERS_H_
#define ZF_AGENTS_ZFVORBIS_DVD_CHAPTERS_H_

#include <cstdint>
#include <vector>

#include "agents/zfvorbis/dvd/title.h"

namespace zf {

// Where each chapter of `title` begins, in DVD_CLOCK ticks from the title's
// beginning by the playing times its IFO lists, in the order players
// number the chapters; `set` is its title set's information. A chapter
// that names no program (a damaged table) is left out.
std::vector<int64_t> ChapterStarts(const ifo_handle_t& set, const DvdTitle& title);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_CHAPTERS_H_
