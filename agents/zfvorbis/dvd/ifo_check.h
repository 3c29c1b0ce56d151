#ifndef ZF_AGENTS_ZFVORBIS_DVD_IFO_CHECK_H_
#define ZF_AGENTS_ZFVORBIS_DVD_IFO_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "agents/zfvorbis/dvd/handles.h"

namespace zf {

// A table of an information file that the agent reads: where the file's
// header gives its sector, the shape of the table there, and libdvdread's
// reader of it. Each begins with its header: a count of entries (where
// `counted`) and the offset of its last byte, both big-endian.
struct IfoTable {
  const char* name;  // "title table (TT_SRPT)"
  size_t sector_at;  // in the file's header
  uint32_t header_bytes;
  uint32_t entry_bytes;
  bool counted;
  bool end_may_be_zero;  // some discs leave it 0; it is then what the entries take
  int (*read)(ifo_handle_t*);
};

// The tables read of the video manager (0) or of a title set: the title
// table; the chapter, program chain and VOBU address tables.
std::span<const IfoTable> IfoTables(int title_set);

// The name of title set `title_set`'s information file (0: the video
// manager's), or of its backup: "VIDEO_TS.IFO", "VTS_01_0.BUP".
std::string IfoName(int title_set, bool backup);

// What is wrong with the information file `IfoName(title_set, backup)` of
// the disc, looked at before libdvdread's readers run: that it is missing,
// lacks the mark of its kind, or that one of its IfoTables is not there,
// lies or runs past the end of the file, or ends before the entries its
// header counts. Empty when nothing is. The text names the file and the
// table.
std::string IfoFault(dvd_reader_t* reader, int title_set, bool backup);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_IFO_CHECK_H_
