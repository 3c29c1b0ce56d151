#ifndef ZF_PLATFORM_INPUT_FILE_H_
#define ZF_PLATFORM_INPUT_FILE_H_

#include <cstdint>
#include <string>

namespace zf {

// A file opened for reading by a path as the settings store holds it: text
// in the system's ANSI code page on Windows, widened as the system's own
// ANSI calls widen it, bytes as they are elsewhere. Offsets and sizes are
// 64-bit on every build, so files past 2 GiB read whole on 32-bit Windows
// too, where the C library's long offsets end at 2 GiB.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();  // closes the file if it is open
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens `path`; false, with the system's reason in `why`, when it cannot.
  bool Open(const std::string& path, std::string* why);

  // Reads up to `bytes` bytes at the current position: the count read, 0 at
  // the end of the file, -1 on a read error (errno says which).
  int Read(void* buffer, int bytes);

  // Moves to `offset` from SEEK_SET, SEEK_CUR or SEEK_END: the new position,
  // or -1 (errno says why) with the position unchanged.
  int64_t Seek(int64_t offset, int whence);

  // The size in bytes of a regular file; -1 for anything else.
  int64_t Size() const;

 private:
  int descriptor = -1;
};

}  // namespace zf

#endif  // ZF_PLATFORM_INPUT_FILE_H_
