#ifndef ZF_PLATFORM_INPUT_FILE_H_
#define ZF_PLATFORM_INPUT_FILE_H_

#include <cstdint>
#include <string>

namespace zf {

// A regular file opened for reading by a path as the settings store holds
// it: text in the system's ANSI code page on Windows, widened as the
// system's own ANSI calls widen it, bytes as they are elsewhere. Each read
// names its offset, so that any number of readers, on any threads, share
// the one open file: it stays the file that was opened whatever is renamed
// over its path or removed. Offsets and sizes are 64-bit on every build, so
// files past 2 GiB read whole on 32-bit Windows too.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();  // closes the file if it is open
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens `path`; false, with the reason in `why`, when it cannot be opened
  // or is not a regular file. Opening never waits (on a FIFO without a
  // writer, say).
  bool Open(const std::string& path, std::string* why);

  // Reads up to `bytes` bytes at `offset`: the count read, 0 at the end of
  // the file, -1 on a read error.
  int ReadAt(int64_t offset, void* buffer, int bytes) const;

  // The size in bytes.
  int64_t Size() const;

 private:
  int descriptor = -1;
};

}  // namespace zf

#endif  // ZF_PLATFORM_INPUT_FILE_H_
