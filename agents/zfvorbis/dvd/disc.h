#ifndef ZF_AGENTS_ZFVORBIS_DVD_DISC_H_
#define ZF_AGENTS_ZFVORBIS_DVD_DISC_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "agents/zfvorbis/dvd/handles.h"

namespace zf {

// Why `path` is neither a disc nor a file to serve, when it names a folder
// that holds no DVD (the same text on every system); empty otherwise.
std::string FolderWithoutDisc(const std::string& path);

// An unencrypted DVD-Video disc, read through libdvdread: a folder holding
// VIDEO_TS, the VIDEO_TS folder itself, a file of it, or a disc image. Its
// reads may come from several threads; each takes the disc's lock.
class DvdDisc {
 public:
  DvdDisc(const DvdDisc&) = delete;
  DvdDisc& operator=(const DvdDisc&) = delete;
  ~DvdDisc();

  // Opens `path` as a disc. Null, with `why` left empty, when it is not
  // one: a folder or file that is not part of a DVD, or another file that
  // lacks the signature of a disc image (ISO 9660 or UDF). Null, with the
  // reason in `why`, when it is one whose video manager cannot be read. A
  // VTS_nn_* file sets `named_title_set` to nn; otherwise it is 0.
  static std::unique_ptr<DvdDisc> Open(const std::string& path, int* named_title_set, std::string* why);

  // The video manager: the disc's title table.
  const ifo_handle_t& Manager() const { return *manager; }

  // Title set `number`'s information; null, with the reason in `why`,
  // when it cannot be read.
  IfoHandle OpenTitleSet(int number, std::string* why);

  // Reads `count` sectors from `first` on of title set `number`'s title
  // VOBs, one address space across its VOB files. False on a read error.
  bool ReadSectors(int number, uint32_t first, uint32_t count, uint8_t* buffer);

 private:
  DvdDisc() = default;

  // Information file `number` (0: the video manager) with the tables the
  // agent reads, from its IFO or, where that is damaged, its BUP. Where
  // IfoFault finds both damaged, none of libdvdread's readers runs on them.
  IfoHandle OpenIfo(int number, std::string* why);

  std::mutex lock;
  dvd_reader_t* reader = nullptr;
  IfoHandle manager;
  int open_set = 0;  // the title set whose VOBs `vobs` reads
  DvdFileHandle vobs;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_DISC_H_
