#include "agents/zfvorbis/ffmpeg/backend.h"

#include "agents/zfvorbis/ffmpeg/time.h"
#include "agents/zfvorbis/file_backend.h"
#include "agents/zfvorbis/open_failure.h"

namespace zf {
namespace {

constexpr int MOST_AUDIO_RATE = 1000000;

}  // namespace

std::unique_ptr<FfmpegBackend> FfmpegBackend::Open(const std::string& path, const OpenRequest& request,
                                                   std::string* why) {
  std::unique_ptr<FfmpegBackend> backend(new FfmpegBackend);
  backend->video = VideoReader::Open(path, request.fps, why);
  if (!backend->video) return nullptr;
  const VideoReader& video = *backend->video;
  backend->format.width = video.Width();
  backend->format.height = video.Height();
  backend->writer = std::make_unique<PictureWriter>(video.Width(), video.Height());

  if (request.subtitle < 0) {
    *why = "there is no subtitle stream " + std::to_string(request.subtitle) + " (0 is none, the first is 1)";
    return nullptr;
  }
  if (request.subtitle > 0) {
    backend->subtitles = SubtitleBurner::Open(path, request.subtitle, video.Width(), video.Height(), video.Origin(),
                                              video.TimeBase(), why);
    if (!backend->subtitles) return nullptr;
  }

  const int audio_streams = video.Input().CountStreams(AVMEDIA_TYPE_AUDIO);
  if (request.audio < 0 || (request.audio >= audio_streams && request.audio > 0)) {
    *why = "there is no audio stream " + std::to_string(request.audio) + " (it has " +
           std::to_string(audio_streams) + ", counted from 0)";
    return nullptr;
  }
  if (request.audio_rate < 0 || request.audio_rate > MOST_AUDIO_RATE) {
    *why = "the audio rate " + std::to_string(request.audio_rate) + " is outside 0 to " +
           std::to_string(MOST_AUDIO_RATE);
    return nullptr;
  }
  if (audio_streams > 0 && request.audio_rate > 0) {
    backend->audio =
        AudioReader::Open(path, request.audio, request.audio_rate, video.Origin(), video.TimeBase(), why);
    if (!backend->audio) return nullptr;
    backend->format.audio_rate = request.audio_rate;
  }
  return backend;
}

bool FfmpegBackend::ReadPicture(const PictureRequest& request, const PicturePlanes& planes) {
  const AVFrame* picture = video->PictureAt(request.seek_ticks, request.after_seek);
  // Sound that outlasts the pictures is delivered with the last picture,
  // as a player goes on showing it.
  if (!picture && audio &&
      audio->SoundAt(SampleAt(request.seek_ticks, request.after_seek, video->Rate(), format.audio_rate))) {
    picture = video->LastPicture();
  }
  if (!picture || !writer->Write(picture, planes)) return false;
  if (subtitles) subtitles->Burn(video->PictureTime(), planes);
  return true;
}

void FfmpegBackend::ReadAudio(int64_t first, int32_t frames, int16_t* samples) {
  audio->Read(first, frames, samples);
}

std::unique_ptr<MediaBackend> OpenFileBackend(const std::string& path, const OpenRequest& request) {
  std::string why;
  std::unique_ptr<MediaBackend> backend = FfmpegBackend::Open(path, request, &why);
  if (!backend) ReportOpenFailure("cannot serve \"%s\": %s", path.c_str(), why.c_str());
  return backend;
}

}  // namespace zf
