#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_LOG_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_LOG_H_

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

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_LOG_H_
