#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_INPUT_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_INPUT_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "agents/zfvorbis/ffmpeg/handles.h"

namespace zf {

// A media file opened by the demuxer, reading the packets of one of its
// streams. The file is opened here and read through our own callbacks, so
// the path only ever names a file: it is never taken as a URL, a protocol
// or a pattern. Anything the container itself refers to can only be a
// local file.
class MediaInput {
 public:
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;
  ~MediaInput();

  // Opens `path` and reads its stream layout. Null, with the reason in
  // `why`, when the file cannot be read or is not a media file.
  static std::unique_ptr<MediaInput> Open(const std::string& path, std::string* why);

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

  // The next packet of the selected stream; false at the end of the file
  // or on a read error.
  bool ReadPacket(AVPacket* packet);

  // Moves to a key frame of the selected stream at or before `timestamp`
  // (in its time base), as near to it as the container allows. False when
  // the container cannot seek there; the position is then undefined.
  bool SeekBefore(int64_t timestamp);

  // The time stamp of the last key frame of the selected stream at or
  // before `timestamp` that the container's index knows; none without one.
  std::optional<int64_t> KeyFrameBefore(int64_t timestamp) const;

  // Moves to a point of the file at or before `microseconds` (a time of the
  // file's clock), as the container's main stream finds it: for a stream of
  // sparse packets such as subtitles.
  bool SeekBeforeTime(int64_t microseconds);

 private:
  MediaInput() = default;

  // What the read and seek callbacks work on.
  struct File {
    std::FILE* stream = nullptr;
    int64_t size = -1;  // bytes, -1 when unknown
  };
  static int Read(void* opaque, uint8_t* buffer, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  std::string path;
  File file;
  AVIOContext* io = nullptr;
  AVFormatContext* context = nullptr;
  int selected = -1;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_INPUT_H_
