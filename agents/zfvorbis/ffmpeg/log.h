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
// allocation failed, or told an error while memory was short: anywhere in
// the process, so that it tells an open that fails after such an error.
uint64_t LibraryAllocationFailures();

// The same, said on the calling thread only. Their decoders drop a picture
// whose tables or buffers they cannot allocate and go on, so a count that
// grew during a decoding on this thread says that memory ran out there,
// whatever other streams decode meanwhile; what a video decoder's own
// threads say is told through its picture pool (PictureBufferFailed).
uint64_t AllocationFailuresOnThisThread();

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_LOG_H_
