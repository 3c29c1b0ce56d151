/*
 * Opens a media file or a set of placed bytes through the library's custom input callbacks and
 * hands out the packets of one selected stream. Opening reads the header, then the layout; after
 * that a stream must be selected, by index or by id, before packets come out. Times are corrected
 * on the way: placed bytes map them by byte position, while a container whose clock may jump sends
 * every stream's packets through a ClockJoiner. Packets can also be kept and read a second time,
 * and a seek drops whatever was kept.
 */
#include "agents/zfvorbis/ffmpeg/input.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "agents/zfvorbis/ffmpeg/file_cursor.h"

namespace zf {
namespace {

constexpr int IO_BUFFER_BYTES = 1 << 16;

// The most packet bytes kept to be read again: far more than the pictures
// up to a file's first need.
constexpr int64_t MOST_KEPT_BYTES = 64 << 20;

// Cover art shows up as a video stream of a single picture, so it must not count as one.
bool IsAttachedPicture(const AVStream* stream) { return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0; }

// The demuxers of bare video elementary streams.
constexpr const char* ELEMENTARY_VIDEO[] = {"h264", "hevc", "mpegvideo", "m4v", "vc1", "cavsvideo", "avs2", "vvc"};

}  // namespace

int MediaInput::Read(void* opaque, uint8_t* buffer, int size) {
  const int got = static_cast<File*>(opaque)->cursor->Read(buffer, size);
  // The cursor's 0 means the end and a negative count an error; the library expects a code of its
  // own for each.
  return got > 0 ? got : got == 0 ? AVERROR_EOF : AVERROR(EIO);
}

int64_t MediaInput::Seek(void* opaque, int64_t offset, int whence) {
  File* file = static_cast<File*>(opaque);
  // The library asks for the size through the seek callback, and the cursor must not move for it.
  // A negative size counts as unknown.
  if (whence & AVSEEK_SIZE) return file->size >= 0 ? file->size : AVERROR(ENOSYS);
  whence &= ~AVSEEK_FORCE;
  if (whence != SEEK_SET && (whence != SEEK_END || file->size < 0)) return AVERROR(ENOSYS);
  // With a size of 1000, SEEK_END and an offset of -100 give 900. Seeking relative to the current
  // position was refused above.
  const int64_t target = whence == SEEK_END ? file->size + offset : offset;
  return file->cursor->MoveTo(target) ? target : AVERROR(EINVAL);
}

MediaInput::~MediaInput() {
  // The context goes first because it still refers to `io`. With AVFMT_FLAG_CUSTOM_IO the library
  // leaves `io` to its owner.
  avformat_close_input(&context);
  if (io) {
    // The library may have replaced the buffer given to it at the start, so the one `io` holds now
    // is freed.
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
}

std::unique_ptr<MediaInput> MediaInput::Open(const MediaSource& source, std::string* why) {
  std::unique_ptr<MediaInput> input = OpenHeader(source, why);
  if (!input || !input->ReadLayout(why)) return nullptr;
  return input;
}

std::unique_ptr<MediaInput> MediaInput::OpenHeader(const MediaSource& source, std::string* why) {
  std::unique_ptr<MediaInput> input(new MediaInput(source));
  const std::string& path = source.path;
  File& file = input->file;
  if (source.bytes) {
    file.cursor = source.bytes->OpenCursor();
    file.size = source.bytes->Size();
    if (!file.cursor) {
      *why = "its bytes cannot be read";
      return nullptr;
    }
  } else {
    file.cursor = OpenFileCursor(source.file);
    file.size = source.file->Size();
  }
  auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_BYTES));
  // The library keeps the address of `file` for its callbacks, so this object must stay where it
  // was allocated.
  if (buffer) input->io = avio_alloc_context(buffer, IO_BUFFER_BYTES, 0, &file, Read, nullptr, Seek);
  if (!input->io) {
    // Without an `io` to own it, the buffer is still ours; av_free accepts null as well.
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
  // Stored only now: avformat_open_input frees the context itself when it fails, and the
  // destructor would otherwise free it again.
  input->context = context;
  return input;
}

bool MediaInput::ReadLayout(std::string* why) {
  const int result = avformat_find_stream_info(context, nullptr);
  if (result < 0) {
    *why = ErrorText(result);
    return false;
  }
  // Placed bytes bring their own clock, so a joiner is made only for plain sources, and only where
  // the container's format allows jumps.
  if (source.bytes) {
    for (unsigned i = 0; i < context->nb_streams; ++i) source.bytes->Complete(context->streams[i]);
  } else if (context->iformat->flags & AVFMT_TS_DISCONT) {
    joiner = std::make_unique<ClockJoiner>();
  }
  return true;
}

std::unique_ptr<MediaInput> MediaInput::Reopen(std::string* why) const {
  std::unique_ptr<MediaInput> again = Open(source, why);
  if (!again) return nullptr;
  // An id is looked up afresh, since the stream may have another index this time or not have
  // appeared yet.
  if (selected_id) {
    again->SelectId(*selected_id);
  } else if (selected < 0 || static_cast<unsigned>(selected) >= again->context->nb_streams) {
    *why = "its stream is gone";
    return nullptr;
  } else {
    again->Select(selected);
  }
  // The new joiner has seen no jump yet. Without this note, seeking by time would be allowed again
  // on a clock known to jump.
  again->jumped_before = jumped_before || (joiner && joiner->Jumped());
  return again;
}

int MediaInput::FindStream(AVMediaType type, int n) const {
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVStream* stream = context->streams[i];
    if (stream->codecpar->codec_type != type || IsAttachedPicture(stream)) continue;
    // With streams video, cover, sound, sound, asking for sound number 1 passes index 2 as number
    // 0 and returns 3.
    if (n-- == 0) return static_cast<int>(i);
  }
  return -1;
}

// Counts by asking FindStream for 0, 1, 2 and so on until it fails, so both leave out the same
// streams.
int MediaInput::CountStreams(AVMediaType type) const {
  int count = 0;
  while (FindStream(type, count) >= 0) ++count;
  return count;
}

void MediaInput::Select(int index) {
  selected_id.reset();
  Take(index);
}

void MediaInput::SelectId(int id) {
  selected_id = id;
  int index = -1;
  for (unsigned i = 0; i < context->nb_streams && index < 0; ++i) {
    if (context->streams[i]->id == id) index = static_cast<int>(i);
  }
  // The index is -1 while no stream has the id; ReadPacket then watches for one.
  Take(index);
}

void MediaInput::Take(int index) {
  selected = index;
  // A clock that may jump is followed in every stream.
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    context->streams[i]->discard = static_cast<int>(i) == index || joiner ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
}

void MediaInput::Place(AVPacket* packet) {
  const AVStream* stream = context->streams[packet->stream_index];
  const PlacedBytes& bytes = *source.bytes;
  // A packet the parser put together may not know where it was read: it
  // lies after the one before it.
  if (packet->pos >= 0) last_position = packet->pos;
  const int64_t at = last_position;
  if (packet->pts != AV_NOPTS_VALUE) packet->pts = bytes.Place(stream->id, at, packet->pts, stream->time_base);
  if (packet->dts != AV_NOPTS_VALUE) packet->dts = bytes.Place(stream->id, at, packet->dts, stream->time_base);
}

bool MediaInput::CarriesNoTimeStamps() const {
  for (const char* name : ELEMENTARY_VIDEO) {
    if (std::strcmp(context->iformat->name, name) == 0) return true;
  }
  return false;
}

bool MediaInput::ReadPacket(AVPacket* packet) {
  // What was kept comes out first, and reading then goes on in the file where it had stopped.
  // These packets already carry their corrected times, so they skip the steps below.
  if (!keeping && !kept.empty()) {
    av_packet_move_ref(packet, kept.front().get());
    kept.pop_front();
    return true;
  }
  out_of_memory = false;
  int result;
  while ((result = av_read_frame(context, packet)) >= 0) {
    // Done before packets of other streams are dropped, because the joiner has to see them all.
    if (joiner) joiner->Place(packet, context->streams[packet->stream_index]);
    // A stream chosen by id may first appear in the middle of the file. The packet that reveals it
    // is delivered as its first.
    if (selected < 0 && selected_id && context->streams[packet->stream_index]->id == *selected_id) {
      // Found after the layout: it has not been completed as the layout's
      // streams were.
      if (source.bytes) source.bytes->Complete(context->streams[packet->stream_index]);
      Take(packet->stream_index);
    }
    if (packet->stream_index == selected) {
      if (source.bytes) Place(packet);
      if (keeping) KeepCopy(packet);
      return true;
    }
    av_packet_unref(packet);
  }
  out_of_memory = result == AVERROR(ENOMEM);
  // Read again, the end could go otherwise than read afresh.
  if (keeping) DropKept();
  return false;
}

void MediaInput::Keep() {
  DropKept();
  keeping = true;
}

void MediaInput::KeepCopy(const AVPacket* packet) {
  PacketHandle copy(av_packet_clone(packet));
  // The size is added before the check, so the packet that crosses the limit ends the keeping and
  // drops everything kept; ReadAgain then returns false.
  kept_bytes += packet->size;
  if (!copy || kept_bytes > MOST_KEPT_BYTES) {
    DropKept();
    return;
  }
  kept.push_back(std::move(copy));
}

bool MediaInput::ReadAgain() {
  // `keeping` is still set only if no packet was lost and neither the end nor a seek was reached.
  const bool whole = keeping;
  keeping = false;
  if (!whole) DropKept();
  return whole;
}

void MediaInput::DropKept() {
  kept.clear();
  kept_bytes = 0;
  keeping = false;
}

bool MediaInput::SeekToByte(int64_t position) {
  DropKept();
  // Packets that do not know their position count from here until one that does comes along.
  last_position = position;
  // Lowest, wanted and highest position are the same, which asks for exactly this byte.
  return avformat_seek_file(context, -1, position, position, position, AVSEEK_FLAG_BYTE) >= 0;
}

// Time seeks need a clock that runs on without jumps, in this reading or the one it was reopened
// from, and packets that carry time stamps at all.
bool MediaInput::SeeksByTime() const {
  return !jumped_before && !(joiner && joiner->Jumped()) && !CarriesNoTimeStamps();
}

bool MediaInput::SeekBefore(int64_t timestamp) {
  DropKept();
  if (source.bytes) {
    return SeekToByte(source.bytes->PositionBefore(timestamp, context->streams[selected]->time_base));
  }
  if (!SeeksByTime()) return false;
  StartClockAfresh();
  // The wanted time is also the highest allowed, so the library is asked for a place at or before
  // it, however early.
  return avformat_seek_file(context, selected, INT64_MIN, timestamp, timestamp, 0) >= 0;
}

std::optional<int64_t> MediaInput::KeyFrameBefore(int64_t timestamp) const {
  // The container's index counts in the file's own clock: it says nothing
  // where packets are placed anew or the clock has jumped.
  if (source.bytes || !SeeksByTime()) return std::nullopt;
  const AVIndexEntry* entry =
      avformat_index_get_entry_from_timestamp(context->streams[selected], timestamp, AVSEEK_FLAG_BACKWARD);
  if (!entry) return std::nullopt;
  return entry->timestamp;
}

bool MediaInput::SeekBeforeTime(int64_t microseconds) {
  DropKept();
  // Takes microseconds rather than a stream's time base, so no stream needs to be selected for it.
  if (source.bytes) return SeekToByte(source.bytes->PositionBefore(microseconds, AV_TIME_BASE_Q));
  if (!SeeksByTime()) return false;
  StartClockAfresh();
  // With -1 for the stream, the library reads the time in AV_TIME_BASE units, which are
  // microseconds.
  return avformat_seek_file(context, -1, INT64_MIN, microseconds, microseconds, 0) >= 0;
}

void MediaInput::StartClockAfresh() {
  // A seek moves the stream, not its clock: what was read before it says
  // nothing of a jump.
  if (joiner) joiner = std::make_unique<ClockJoiner>();
}

}  // namespace zf
