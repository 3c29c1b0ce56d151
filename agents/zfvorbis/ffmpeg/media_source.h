#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_MEDIA_SOURCE_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_MEDIA_SOURCE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "platform/input_file.h"

namespace zf {

// One reader's way through bytes that are not a plain file.
class ByteCursor {
 public:
  virtual ~ByteCursor() = default;

  // Reads up to `size` bytes at the cursor and moves past them: the count,
  // 0 at the end, -1 on a read error.
  virtual int Read(uint8_t* buffer, int size) = 0;

  // Moves the cursor to byte `offset`; false when it lies outside.
  virtual bool MoveTo(int64_t offset) = 0;
};

// A stream of bytes whose packets are placed by where they are read rather
// than by the stamps they carry, so that one clock runs through it: a DVD
// title's cells, put together from its VOB files, each with a clock of its
// own; or a file whose clock jumps. A time is found again through the byte
// at which reading resumes.
class PlacedBytes {
 public:
  virtual ~PlacedBytes() = default;

  // The total length in bytes.
  virtual int64_t Size() const = 0;

  // A cursor of its own at byte 0; null, with the reason on the debug
  // output, when the pieces cannot be opened again.
  virtual std::unique_ptr<ByteCursor> OpenCursor() const = 0;

  // The time on the stream's clock, in `time_base` units, of a packet of
  // the stream with id `stream_id` read at byte `position` that carries the
  // stamp `stamp`.
  virtual int64_t Place(int stream_id, int64_t position, int64_t stamp, AVRational time_base) const = 0;

  // The byte from which reading gives everything from time `stamp` (in
  // `time_base` units of the stream's clock) on: a point where decoding
  // can begin, at or before it.
  virtual int64_t PositionBefore(int64_t stamp, AVRational time_base) const = 0;

  // Completes what the demuxer found of a stream (the palette of a
  // subtitle stream, which the bytes do not carry).
  virtual void Complete(AVStream* stream) const = 0;

  // The stream ids of the subtitle streams the bytes are described to
  // carry, in the order the subtitle selector counts them (a DVD title's
  // subpicture streams, from its IFO); null where there is no such
  // description and the demuxer's subtitle streams are counted. A listed
  // stream may begin late in the bytes, or not at all.
  virtual const std::vector<int>* ListedSubtitles() const = 0;
};

// What a media input reads: the plain file opened from `path`, or those
// bytes (`path` then only names them in messages).
struct MediaSource {
  MediaSource(std::string path, std::shared_ptr<const InputFile> file) : path(std::move(path)), file(std::move(file)) {}
  MediaSource(std::string name, std::shared_ptr<const PlacedBytes> bytes)
      : path(std::move(name)), bytes(std::move(bytes)) {}

  std::string path;
  // Every reader reads the file opened once, never the path again: a file
  // renamed over it or its removal changes nothing for the clip.
  std::shared_ptr<const InputFile> file;
  std::shared_ptr<const PlacedBytes> bytes;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_MEDIA_SOURCE_H_
