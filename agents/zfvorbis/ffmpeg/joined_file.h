#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_JOINED_FILE_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_JOINED_FILE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agents/zfvorbis/ffmpeg/media_source.h"

namespace zf {

// A program or transport stream whose clock jumps part way (two
// recordings joined, a VOB with several VOB ids, a broadcast with a
// discontinuity), laid out by one pass over its packets: each packet is
// placed as ClockJoiner places it when the file is played through, and a
// time is found again through the key pictures the pass met. Jumps are
// looked for at PROBES points of the file; where none shows, the file
// stays a plain one (and ClockJoiner still joins what it meets in play).
class JoinedFile : public PlacedBytes {
 public:
  // How many points of the file are looked at for a jump of the clock.
  static constexpr int PROBES = 32;

  // The layout of the plain file `plain` when its clock jumps; null when
  // it does not, or the file is no program or transport stream.
  static std::shared_ptr<const JoinedFile> Find(const MediaSource& plain);

  int64_t Size() const override { return size; }
  std::unique_ptr<ByteCursor> OpenCursor() const override;
  int64_t Place(int stream_id, int64_t position, int64_t stamp, AVRational time_base) const override;
  int64_t PositionBefore(int64_t stamp, AVRational time_base) const override;
  void Complete(AVStream*) const override {}
  const std::vector<int>* ListedSubtitles() const override { return nullptr; }

 private:
  // From byte `from` on, a stream's times move by `offset` microseconds.
  struct Shift {
    int64_t from = 0;
    int64_t offset = 0;
  };
  // A point where decoding can begin, and its time on the joined clock.
  struct Key {
    int64_t byte = 0;
    int64_t time = 0;  // microseconds
  };

  JoinedFile() = default;

  // Reads the whole file once, as it plays.
  bool LayOut(const MediaSource& plain);

  std::shared_ptr<const InputFile> file;
  int64_t size = 0;
  std::map<int, std::vector<Shift>> shifts;  // by stream id, in file order
  std::vector<Key> keys;                     // in file order
};

// What a media input reads for the file at `path`: the file itself, or its
// JoinedFile layout. None, with the reason in `why`, when the file cannot
// be opened.
std::optional<MediaSource> SourceOf(const std::string& path, std::string* why);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_JOINED_FILE_H_
