/*
 * Wraps libdvdread's information and VOB file pointers so that they are closed when their owner
 * lets go, and gives the sector size for byte offsets.
 */
#ifndef ZF_AGENTS_ZFVORBIS_DVD_HANDLES_H_
#define ZF_AGENTS_ZFVORBIS_DVD_HANDLES_H_

#include <cstdint>
#include <memory>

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

// 64 bits wide, so that a sector number times this is not worked out in 32.
inline constexpr int64_t SECTOR_BYTES = 2048;

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_HANDLES_H_
