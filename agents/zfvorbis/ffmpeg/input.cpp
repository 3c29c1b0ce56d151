#include "agents/zfvorbis/ffmpeg/input.h"

#include <cerrno>

namespace zf {
namespace {

constexpr int IO_BUFFER_BYTES = 1 << 16;

bool IsAttachedPicture(const AVStream* stream) { return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0; }

}  // namespace

int MediaInput::Read(void* opaque, uint8_t* buffer, int size) {
  const int got = static_cast<InputFile*>(opaque)->Read(buffer, size);
  if (got > 0) return got;
  return got < 0 ? AVERROR(EIO) : AVERROR_EOF;
}

int64_t MediaInput::Seek(void* opaque, int64_t offset, int whence) {
  InputFile* file = static_cast<InputFile*>(opaque);
  if (whence & AVSEEK_SIZE) {
    const int64_t size = file->Size();
    return size >= 0 ? size : AVERROR(ENOSYS);
  }
  const int64_t position = file->Seek(offset, whence & ~AVSEEK_FORCE);
  return position >= 0 ? position : AVERROR(errno);
}

MediaInput::~MediaInput() {
  avformat_close_input(&context);
  if (io) {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
}

std::unique_ptr<MediaInput> MediaInput::Open(const std::string& path, std::string* why) {
  std::unique_ptr<MediaInput> input(new MediaInput);
  input->path = path;
  if (!input->file.Open(path, why)) return nullptr;

  auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_BYTES));
  if (buffer) input->io = avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, &input->file, Read, nullptr, Seek);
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

bool MediaInput::SeekBeforeTime(int64_t microseconds) {
  return avformat_seek_file(context, -1, INT64_MIN, microseconds, microseconds, 0) >= 0;
}

}  // namespace zf
