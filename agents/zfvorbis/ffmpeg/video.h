#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_VIDEO_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_VIDEO_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "agents/zfvorbis/ffmpeg/decode_ahead.h"
#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/picture_facts.h"

namespace zf {

// The pictures of a file's first video stream at the output rate. An output
// picture is the decoded picture on screen at its instant, counted from the
// file's first picture (see LatestShownAt), so a source at another rate, or
// of variable rate, comes out with pictures repeated or dropped. Pictures
// are found by decoding forward, or, for a jump back, far ahead or past a
// key frame, by an exact seek: to the key frame at or before the target,
// and further back while the first picture found there is already past it.
class VideoReader {
 public:
  // Opens the stream and decodes its first picture, which fixes the size
  // and the origin of all positions; `meanwhile` is given the file's layout
  // first, to start what may go on beside that decoding. Null, with the
  // reason in `why`, when the file has no video stream or no picture of it
  // can be decoded.
  static std::unique_ptr<VideoReader> Open(const MediaSource& source, int fps,
                                           const std::function<void(const MediaInput&)>& meanwhile, std::string* why);

  // The file's layout, until the first PictureAt.
  const MediaInput& Input() const { return decoder->Input(); }

  // The decoded size, without a last odd column or row.
  int Width() const { return width; }
  int Height() const { return height; }

  // What the first picture tells of them all.
  const PictureTraits& Traits() const { return traits; }

  // The first picture's time stamp and the stream's time base.
  int64_t Origin() const { return origin; }
  AVRational TimeBase() const { return decoder->TimeBase(); }

  // The decoded picture on screen `after` pictures of the output rate after
  // `ticks` (100 ns units, 0 or more), or null past the end of the stream
  // or when memory ran out (OutOfMemory). It stays valid until the next
  // call.
  const AVFrame* PictureAt(int64_t ticks, int64_t after);

  // Whether the last PictureAt gave nothing for want of memory; the next
  // takes the stream up again.
  bool OutOfMemory() const { return out_of_memory; }

  // The presentation time of the picture PictureAt returned, in time base
  // units after the first picture.
  int64_t PictureTime() const { return current.time; }

  // After PictureAt has passed the end of the stream: the last picture,
  // which stays on screen; null when the stream could not be read there.
  const AVFrame* LastPicture() const { return current.valid ? current.frame.get() : nullptr; }

 private:
  struct Picture {
    FrameHandle frame;
    int64_t time = 0;  // presentation time after the first picture
    bool valid = false;
  };

  VideoReader() = default;

  // Decodes the next picture into `upcoming`; false at the end.
  bool DecodeUpcoming();

  // Decodes the picture of the open in full into `upcoming`, its time
  // kept; false when the stream cannot give it again.
  bool FillInUpcoming();

  // Moves the stream so that `upcoming` is the first picture at or before
  // the time `latest`; false when the stream cannot be read there.
  bool SeekTo(int64_t latest);

  // Whether the index knows a key frame at or before the time `latest`
  // that lies more than the pictures decoded ahead after `upcoming`: a
  // seek there is then quicker than decoding on.
  bool KeyFrameAhead(int64_t latest);

  // When `current` leaves the screen.
  int64_t EndOfCurrent() const;

  std::unique_ptr<DecodeAhead> decoder;
  AVRational rate = {1, 1};
  int width = 0;
  int height = 0;
  int64_t origin = 0;
  PictureTraits traits;
  int64_t interval = 1;  // the last time seen between two pictures
  bool counted = false;  // pictures are timed by counting at the coded rate
  Picture current;       // on screen at the last instant asked for
  Picture upcoming;      // the next decoded picture
  // Pictures up to the first, decoded at the open by a decoder of their
  // own, that `decoder` gives again from the beginning: passed over, the
  // last of them taken as `upcoming`. While there are any, `upcoming` has
  // the open's times but not its picture.
  int unseen_decoded = 0;
  bool out_of_memory = false;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_VIDEO_H_
