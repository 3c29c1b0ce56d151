#include "agents/zfvorbis/ffmpeg/input.h"

#include <cerrno>
#include <cstring>

namespace zf {
namespace {

constexpr int IO_BUFFER_BYTES = 1 << 16;

// The file offsets below go through std::fseek and std::ftell.
static_assert(sizeof(long) >= sizeof(int64_t), "file offsets need a 64-bit long");

bool IsAttachedPicture(const AVStream* stream) { return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0; }

}  // namespace

int MediaInput::Read(void* opaque, uint8_t* buffer, int size) {
  std::FILE* stream = static_cast<File*>(opaque)->stream;
  const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), stream);
  if (got > 0) return static_cast<int>(got);
  return std::ferror(stream) ? AVERROR(EIO) : AVERROR_EOF;
}

int64_t MediaInput::Seek(void* opaque, int64_t offset, int whence) {
  const File* file = static_cast<File*>(opaque);
  if (whence & AVSEEK_SIZE) return file->size >= 0 ? file->size : AVERROR(ENOSYS);
  if (std::fseek(file->stream, static_cast<long>(offset), whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
  return std::ftell(file->stream);
}

MediaInput::~MediaInput() {
  avformat_close_input(&context);
  if (io) {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
  if (file.stream) std::fclose(file.stream);
}

std::unique_ptr<MediaInput> MediaInput::Open(const std::string& path, std::string* why) {
  std::unique_ptr<MediaInput> input(new MediaInput);
  input->path = path;
  File& file = input->file;
  file.stream = std::fopen(path.c_str(), "rb");
  if (!file.stream) {
    *why = std::strerror(errno);
    return nullptr;
  }
  // The demuxer reads through its own buffer; a second one in the C library
  // would only copy.
  std::setvbuf(file.stream, nullptr, _IONBF, 0);
  if (std::fseek(file.stream, 0, SEEK_END) == 0) file.size = std::ftell(file.stream);
  std::rewind(file.stream);

  auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_BYTES));
  if (buffer) input->io = avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, &file, Read, nullptr, Seek);
  if (!input->io) {
    av_free(buffer);
    *why = "out of memory";
    return nullptr;
  }
  AVFormatContext* context = avformat_alloc_context();
  if (!context) {
    *why = "out of memory";
    return nullptr;
  }
  context->pb = input->io;
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Files the container names (playlists, references) may only be local.
  context->protocol_whitelist = av_strdup("file");
  int result = avformat_open_input(&context, path.c_str(), nullptr, nullptr);
  if (result < 0) {
    *why = ErrorText(result);
    return nullptr;
  }
  input->context = context;
  result = avformat_find_stream_info(context, nullptr);
  if (result < 0) {
    *why = ErrorText(result);
    return nullptr;
  }
  return input;
}

std::unique_ptr<MediaInput> MediaInput::Reopen(std::string* why) const {
  std::unique_ptr<MediaInput> again = Open(path, why);
  if (!again) return nullptr;
  if (selected < 0 || static_cast<unsigned>(selected) >= again->context->nb_streams) {
    *why = "its stream is gone";
    return nullptr;
  }
  again->Select(selected);
  return again;
}

int MediaInput::FindStream(AVMediaType type, int n) const {
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream* stream = context->streams[i];
    if (stream->codecpar->codec_type != type || IsAttachedPicture(stream)) continue;
    if (n-- == 0) return static_cast<int>(i);
  }
  return -1;
}

int MediaInput::CountStreams(AVMediaType type) const {
  int count = 0;
  while (FindStream(type, count) >= 0) ++count;
  return count;
}

void MediaInput::Select(int index) {
  selected = index;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    context->streams[i]->discard = static_cast<int>(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
}

bool MediaInput::ReadPacket(AVPacket* packet) {
  while (av_read_frame(context, packet) >= 0) {
    if (packet->stream_index == selected) return true;
    av_packet_unref(packet);
  }
  return false;
}

bool MediaInput::SeekBefore(int64_t timestamp) {
  return avformat_seek_file(context, selected, INT64_MIN, timestamp, timestamp, 0) >= 0;
}

std::optional<int64_t> MediaInput::KeyFrameBefore(int64_t timestamp) const {
  const AVIndexEntry* entry =
      avformat_index_get_entry_from_timestamp(context->streams[selected], timestamp, AVSEEK_FLAG_BACKWARD);
  if (!entry) return std::nullopt;
  return entry->timestamp;
}

bool MediaInput::SeekBeforeTime(int64_t microseconds) {
  return avformat_seek_file(context, -1, INT64_MIN, microseconds, microseconds, 0) >= 0;
}

}  // namespace zf
