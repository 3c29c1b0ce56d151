#include "agents/zfvorbis/ffmpeg/file_cursor.h"

#include <cstdio>

#include "platform/input_file.h"

namespace zf {
namespace {

class FileCursor : public ByteCursor {
 public:
  int Read(uint8_t* buffer, int size) override { return file.Read(buffer, size); }

  bool MoveTo(int64_t offset) override { return file.Seek(offset, SEEK_SET) >= 0; }

  InputFile file;
};

}  // namespace

std::unique_ptr<ByteCursor> OpenFileCursor(const std::string& path, int64_t* size, std::string* why) {
  auto cursor = std::make_unique<FileCursor>();
  if (!cursor->file.Open(path, why)) return nullptr;
  *size = cursor->file.Size();
  return cursor;
}

}  // namespace zf
