#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_LOG_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_LOG_H_

#include <cstdint>

namespace zf {

// While it lives, the decoding libraries' warnings and errors go to the
// debug output instead of the process's standard error, and their other
// messages nowhere. Routes may overlap; the libraries' own printing is
// restored after the last.
class LibraryLogRoute {
 public:
  LibraryLogRoute();
  ~LibraryLogRoute();
  LibraryLogRoute(const LibraryLogRoute&) = delete;
  LibraryLogRoute& operator=(const LibraryLogRoute&) = delete;
};

// How many times the libraries have said, while a route lived, that an
// allocation failed, or told an error while memory was short. Their
// decoders drop a picture whose tables or buffers they cannot allocate and
// go on, so a count that grew during a decoding says that memory ran out
// there.
uint64_t LibraryAllocationFailures();

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_LOG_H_
