#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_BACKEND_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_BACKEND_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "agents/zfvorbis/ffmpeg/audio.h"
#include "agents/zfvorbis/ffmpeg/log.h"
#include "agents/zfvorbis/ffmpeg/picture.h"
#include "agents/zfvorbis/ffmpeg/subtitles.h"
#include "agents/zfvorbis/ffmpeg/video.h"
#include "agents/zfvorbis/media_backend.h"

namespace zf {

// A media file decoded by the FFmpeg libraries: the pictures of its first
// video stream and the sound of the audio stream the open call selects
// (`audio` counts the file's audio streams from 0; a file without any has
// no sound), at the output rate. A file without pictures is its sound
// alone, at 0 x 0, delivered while it lasts. `subtitle` k from 1 burns the k-th
// subtitle stream (of the source's list, where it has one) into the pictures;
// 0 burns none. Title and title set play no part for a plain file.
class FfmpegBackend : public MediaBackend {
 public:
  // Null, with the reason in `why`, when the file cannot be served as asked.
  static std::unique_ptr<FfmpegBackend> Open(const MediaSource& source, const OpenRequest& request, std::string* why);

  StreamFormat Format() const override { return format; }
  bool ReadPicture(const PictureRequest& picture, PicturePlanes* planes) override;
  void ReadAudio(int64_t first, int32_t frames, int16_t* samples) override;
  const char* Failure() const override;

  // What the first picture tells, and where the file ends as its packets
  // reach: from the first picture (without pictures, the first sound) to
  // the later of the last picture's end and the sound's end.
  void Describe(SourceFacts* facts) override;

  // The pictures are shown at `display` (4:3, 16:9) whatever the stream
  // says, as a disc's own description has it.
  void SetDisplayAspect(AVRational display) { display_aspect = display; }

 private:
  FfmpegBackend() = default;

  LibraryLogRoute log_route;  // first in, last out: it outlives every decoder
  std::unique_ptr<VideoReader> video;
  std::unique_ptr<PictureWriter> writer;
  std::unique_ptr<SubtitleBurner> subtitles;
  std::unique_ptr<AudioReader> audio;
  AVRational picture_rate = {1, 1};  // the output rate
  StreamFormat format;
  std::optional<MediaSource> source;  // read once more to find the end
  int audio_stream = 0;               // the one served, as FindStream counts
  AVRational display_aspect = {0, 1};  // 0:1: as the stream says
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_BACKEND_H_
