#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_SUBTITLES_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_SUBTITLES_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/input.h"
#include "agents/zfvorbis/media_backend.h"

namespace zf {

// A bitmap subtitle stream (DVD, Blu-ray, DVB) burned into the pictures.
// Text subtitles are not served: the libraries decode them to text only,
// and drawing text would need a renderer of its own. Each subtitle is on
// screen from its start until its end, or until the next one, which
// replaces it. The stream is read on a file input of its own, forward with
// the pictures; after a jump back, or far ahead, it is read again from
// SUBTITLE_LOOK_BACK_SECONDS before the picture (seek_start.h).
class SubtitleBurner {
 public:
  ~SubtitleBurner();

  // Opens subtitle stream `number` (1 = the first) of `source` for pictures
  // of `width` x `height` whose first one has the time stamp `origin` in
  // units of `origin_base`. Where the source lists its subtitle streams
  // (PlacedBytes::ListedSubtitles), `number` counts the list, and a listed
  // stream the demuxer has not found yet is decoded from its first packet
  // on: nothing is burned in before it. Null, with the reason in `why`,
  // when there is no such stream, it is not a bitmap stream, or it cannot
  // be decoded.
  static std::unique_ptr<SubtitleBurner> Open(const MediaSource& source, int number, int width, int height,
                                              int64_t origin, AVRational origin_base, std::string* why);

  // Paints the subtitles on screen at `time` (in units of the origin's
  // time base, after the first picture) into `planes`.
  void Burn(int64_t time, const PicturePlanes& planes);

 private:
  struct Subtitle {
    AVSubtitle decoded;
    int64_t start;  // microseconds of the file's clock
    int64_t end;
  };

  SubtitleBurner(int width, int height, int64_t origin, AVRational origin_base)
      : width(width), height(height), origin(origin), origin_base(origin_base) {}

  // Opens the decoder for the stream read, once it is found. False, with
  // the reason in `why`, when it is no bitmap stream or cannot be decoded.
  bool OpenDecoder(std::string* why);

  // Decodes every subtitle that starts by `now`.
  void ReadUntil(int64_t now);
  void Add(AVSubtitle& decoded);
  void SeekTo(int64_t now);
  void Forget();

  const int width;
  const int height;
  const int64_t origin;
  const AVRational origin_base;
  std::unique_ptr<MediaInput> input;
  int number = 0;
  CodecHandle codec;  // null until the stream is found
  PacketHandle packet;
  bool packet_waiting = false;  // read, not decoded: it starts after the last picture
  bool ended = false;
  int64_t last_now = 0;  // microseconds of the file's clock
  std::deque<Subtitle> subtitles;  // in order of start; none ends before last_now
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_SUBTITLES_H_
