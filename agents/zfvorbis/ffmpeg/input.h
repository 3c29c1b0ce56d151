#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_INPUT_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_INPUT_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "agents/zfvorbis/ffmpeg/clock_joiner.h"
#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/media_source.h"

namespace zf {

// A media file opened by the demuxer, reading the packets of one of its
// streams. The file is opened here and read through our own callbacks, so
// the path only ever names a file: it is never taken as a URL, a protocol
// or a pattern. Anything the container itself refers to can only be a
// local file. A source of placed bytes is read through its own cursor,
// its packets are placed on its clock, and seeks go through its bytes. A
// program or transport stream read as a plain file plays on through any
// jump of its clock (ClockJoiner); once a jump has been read, its time
// stamps no longer name one place of the file, so a seek in it starts
// again from the beginning and decodes forward. (The jumps JoinedFile
// finds when the file is opened make it placed bytes instead.)
class MediaInput {
 public:
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;
  ~MediaInput();

  // Opens `source` and reads its stream layout. Null, with the reason in
  // `why`, when the file cannot be read or is not a media file.
  static std::unique_ptr<MediaInput> Open(const MediaSource& source, std::string* why);

  // Opens `source` as far as its container's header: the format is known,
  // the streams only as far as the header names them, until ReadLayout.
  // Null, with the reason in `why`, as Open.
  static std::unique_ptr<MediaInput> OpenHeader(const MediaSource& source, std::string* why);

  // After OpenHeader: reads the stream layout, as Open does. False, with
  // the reason in `why`, when it cannot be read.
  bool ReadLayout(std::string* why);

  AVFormatContext* Context() const { return context; }

  // The same file opened anew, reading the same stream: exactly at its
  // beginning, where a container's seek to its start can land elsewhere.
  // Null, with the reason in `why`, when it cannot be opened again.
  std::unique_ptr<MediaInput> Reopen(std::string* why) const;

  // Index of the n-th stream (0 = the first) of `type` in file order,
  // leaving out attached pictures such as cover art; -1 when there is none.
  int FindStream(AVMediaType type, int n) const;

  // The number of streams of `type`, counted as FindStream counts them.
  int CountStreams(AVMediaType type) const;

  // Reads stream `index` only: the demuxer drops every other stream's
  // packets.
  void Select(int index);

  // Reads the stream whose id is `id` only, as Select does, where the
  // demuxer may find it only when its first packet is read (a stream that
  // begins after the part of the file the layout was read from): until
  // then the selected stream is none.
  void SelectId(int id);

  // The stream read; null while a stream selected by its id is not found.
  const AVStream* SelectedStream() const { return selected >= 0 ? context->streams[selected] : nullptr; }

  // Whether the file is a bare video elementary stream (.h264, .m2v, raw
  // MPEG video, ...), which carries no time stamps of its own: what the
  // demuxer makes up for its pictures does not follow them, so they are
  // timed by counting, and a seek starts again from the beginning and
  // decodes forward.
  bool CarriesNoTimeStamps() const;

  // The next packet of the selected stream; false at the end of the file
  // or on a read error.
  bool ReadPacket(AVPacket* packet);

  // Whether the last ReadPacket gave nothing for want of memory rather
  // than at the end or for damage.
  bool OutOfMemory() const { return out_of_memory; }

  // From the beginning: keeps what ReadPacket gives (up to MOST_KEPT_BYTES),
  // so that ReadAgain can give it once more.
  void Keep();

  // Makes ReadPacket give again what it gave since Keep, then read on: the
  // packets come as from the file opened anew. False, with nothing kept,
  // when more was read than is kept, or the reading ended.
  bool ReadAgain();

  // The next packet of any stream, as the demuxer gives it; false at the
  // end of the file or on a read error.
  bool ReadAnyPacket(AVPacket* packet) { return av_read_frame(context, packet) >= 0; }

  // Moves to byte `position` of the file (or of placed bytes).
  bool SeekToByte(int64_t position);

  // Moves to a key frame of the selected stream at or before `timestamp`
  // (in its time base), as near to it as the container allows. False when
  // the container cannot seek there, carries no time stamps, or the file's
  // clock has jumped; the position is then undefined.
  bool SeekBefore(int64_t timestamp);

  // The time stamp of the last key frame of the selected stream at or
  // before `timestamp` that the container's index knows; none without one.
  std::optional<int64_t> KeyFrameBefore(int64_t timestamp) const;

  // Moves to a point of the file at or before `microseconds` (a time of the
  // file's clock), as the container's main stream finds it: for a stream of
  // sparse packets such as subtitles.
  bool SeekBeforeTime(int64_t microseconds);

 private:
  // Whether the container's own seek and index by time serve: the file's
  // clock has not jumped (in it, or in the file opened before) and it has
  // time stamps.
  bool SeeksByTime() const;

  explicit MediaInput(const MediaSource& source) : source(source) {}

  // What the read and seek callbacks work on.
  struct File {
    std::unique_ptr<ByteCursor> cursor;
    int64_t size = -1;  // bytes, -1 when unknown
  };
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  // Forgets where the streams had got to, before a seek of a file whose
  // clock has not jumped.
  void StartClockAfresh();

  // Puts the selected stream's packet on the source's clock.
  void Place(AVPacket* packet);

  // Makes stream `index` the one read (none for -1).
  void Take(int index);

  // Keeps a copy of `packet`, read while keeping.
  void KeepCopy(const AVPacket* packet);

  // Drops what is kept, before the file is read elsewhere.
  void DropKept();

  MediaSource source;
  std::deque<PacketHandle> kept;  // read since Keep, or to be read again
  int64_t kept_bytes = 0;
  bool keeping = false;
  bool out_of_memory = false;
  std::unique_ptr<ClockJoiner> joiner;  // for streams whose clock may jump
  bool jumped_before = false;           // the file opened before this one had a jump
  int64_t last_position = 0;            // where the last packet placed was read
  File file;
  AVIOContext* io = nullptr;
  AVFormatContext* context = nullptr;
  int selected = -1;
  std::optional<int> selected_id;  // the id SelectId asked for
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_INPUT_H_
