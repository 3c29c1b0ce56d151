#ifndef ZF_AGENTS_ZFVORBIS_DVD_DISC_H_
#define ZF_AGENTS_ZFVORBIS_DVD_DISC_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

extern "C" {
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
}

namespace zf {

// Owning handles for libdvdread's objects.
struct IfoCloser {
  void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
struct DvdFileCloser {
  void operator()(dvd_file_t* file) const { DVDCloseFile(file); }
};
using IfoHandle = std::unique_ptr<ifo_handle_t, IfoCloser>;
using DvdFileHandle = std::unique_ptr<dvd_file_t, DvdFileCloser>;

inline constexpr int64_t SECTOR_BYTES = 2048;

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

  // Opens `path` as a disc. Null when it is not one: a folder or file that
  // is not part of a DVD, or a file whose video manager does not open as a
  // disc image. A VTS_nn_* file sets `named_title_set` to nn; otherwise it
  // is 0.
  static std::unique_ptr<DvdDisc> Open(const std::string& path, int* named_title_set);

  // The video manager: the disc's title table.
  const ifo_handle_t& Manager() const { return *manager; }

  // Title set `number`'s information; null when it cannot be read.
  IfoHandle OpenTitleSet(int number);

  // Reads `count` sectors from `first` on of title set `number`'s title
  // VOBs, one address space across its VOB files. False on a read error.
  bool ReadSectors(int number, uint32_t first, uint32_t count, uint8_t* buffer);

 private:
  DvdDisc() = default;

  std::mutex lock;
  dvd_reader_t* reader = nullptr;
  IfoHandle manager;
  int open_set = 0;  // the title set whose VOBs `vobs` reads
  DvdFileHandle vobs;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_DISC_H_
