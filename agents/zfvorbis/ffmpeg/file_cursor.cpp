#include "agents/zfvorbis/ffmpeg/file_cursor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zf {
namespace {

// The file offsets below go through std::fseek and std::ftell.
static_assert(sizeof(long) >= sizeof(int64_t), "file offsets need a 64-bit long");

class FileCursor : public ByteCursor {
 public:
  explicit FileCursor(std::FILE* stream) : stream(stream) {}
  ~FileCursor() override { std::fclose(stream); }

  int Read(uint8_t* buffer, int size) override {
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), stream);
    if (got > 0) return static_cast<int>(got);
    return std::ferror(stream) ? -1 : 0;
  }

  bool MoveTo(int64_t offset) override { return std::fseek(stream, static_cast<long>(offset), SEEK_SET) == 0; }

 private:
  std::FILE* stream;
};

}  // namespace

std::unique_ptr<ByteCursor> OpenFileCursor(const std::string& path, int64_t* size, std::string* why) {
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (!stream) {
    *why = std::strerror(errno);
    return nullptr;
  }
  // The demuxer reads through its own buffer; a second one in the C library
  // would only copy.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  *size = std::fseek(stream, 0, SEEK_END) == 0 ? std::ftell(stream) : -1;
  std::rewind(stream);
  return std::make_unique<FileCursor>(stream);
}

}  // namespace zf
