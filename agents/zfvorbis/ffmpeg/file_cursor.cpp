/*
 * Lets several readers share one open file, each through a cursor that keeps its own position and
 * passes it with every read.
 */
#include "agents/zfvorbis/ffmpeg/file_cursor.h"

#include <utility>

namespace zf {
namespace {

class FileCursor : public ByteCursor {
 public:
  explicit FileCursor(std::shared_ptr<const InputFile> file) : file(std::move(file)) {}

  int Read(uint8_t* buffer, int size) override {
    const int got = file->ReadAt(position, buffer, size);
    // At the end or on an error the position stays, so the next Read tries the same place again.
    if (got > 0) position += got;
    return got;
  }

  bool MoveTo(int64_t offset) override {
    // Only a negative offset is refused; one past the end is accepted here and left for the next
    // Read to meet.
    if (offset < 0) return false;
    position = offset;
    return true;
  }

 private:
  const std::shared_ptr<const InputFile> file;
  int64_t position = 0;
};

}  // namespace

std::shared_ptr<const InputFile> OpenSharedFile(const std::string& path, std::string* why) {
  auto file = std::make_shared<InputFile>();
  if (!file->Open(path, why)) return nullptr;
  return file;
}

std::unique_ptr<ByteCursor> OpenFileCursor(std::shared_ptr<const InputFile> file) {
  return std::make_unique<FileCursor>(std::move(file));
}

}  // namespace zf
