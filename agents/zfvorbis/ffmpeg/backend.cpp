/*
 * Opens a path as a disc title or else as a plain media file, and serves the file's pictures,
 * burned-in subtitles and sound. Open builds the readers in order: pictures first, because their
 * size and origin are what the subtitles and the sound are set up with. After that a null `video`,
 * `subtitles` or `audio` means that part is not served, and ReadPicture and Describe choose their
 * course by it. Describe goes through the source again to find where its streams end.
 */
#include "agents/zfvorbis/ffmpeg/backend.h"

#include <algorithm>
#include <future>
#include <utility>

#include "agents/zfvorbis/dvd/backend.h"
#include "agents/zfvorbis/dvd/disc.h"
#include "agents/zfvorbis/ffmpeg/joined_file.h"
#include "agents/zfvorbis/ffmpeg/log.h"
#include "agents/zfvorbis/ffmpeg/picture_facts.h"
#include "agents/zfvorbis/ffmpeg/source_end.h"
#include "agents/zfvorbis/ffmpeg/time.h"
#include "agents/zfvorbis/file_backend.h"
#include "agents/zfvorbis/open_failure.h"

namespace zf {
namespace {

// The rate is also the length of an AudioReader block, so this limit holds one block to 2000000
// samples of 16 bits, about 4 MB.
constexpr int MOST_AUDIO_RATE = 1000000;

}  // namespace

std::unique_ptr<FfmpegBackend> FfmpegBackend::Open(const MediaSource& source, const OpenRequest& request,
                                                   std::string* why) {
  std::unique_ptr<FfmpegBackend> backend(new FfmpegBackend);
  backend->picture_rate = PictureRate(request.fps);
  backend->source = source;
  backend->audio_stream = request.audio;
  // The sound's input, where the file has the stream asked for, opens on
  // a thread of its own while the first picture is found; it is taken
  // below, where the sound is served.
  std::string sound_why;
  // Declared after `sound_why`, which the thread writes to. The future of std::async waits for its
  // thread when destroyed, and it is destroyed first, so an early return below does not leave the
  // thread with a dead reference.
  std::future<std::unique_ptr<MediaInput>> sound_input;
  const auto open_sound = [&](const MediaInput& layout) {
    if (request.audio < 0 || request.audio >= layout.CountStreams(AVMEDIA_TYPE_AUDIO) || request.audio_rate <= 0 ||
        request.audio_rate > MOST_AUDIO_RATE) {
      return;
    }
    sound_input = std::async(std::launch::async, [&source, &request, &sound_why] {
      return AudioReader::OpenInput(source, request.audio, &sound_why);
    });
  };
  backend->video = VideoReader::Open(source, request.fps, open_sound, why);
  // A file without pictures is served as its sound alone, at 0 x 0.
  std::unique_ptr<MediaInput> sound_only;
  // `why` keeps the reason the pictures could not be opened; what goes wrong in this second
  // attempt is dropped. A file that does have a video stream is refused here and not served as
  // sound alone.
  if (!backend->video) {
    std::string ignored;
    sound_only = MediaInput::Open(source, &ignored);
    if (!sound_only || sound_only->CountStreams(AVMEDIA_TYPE_VIDEO) > 0 ||
        sound_only->CountStreams(AVMEDIA_TYPE_AUDIO) == 0) {
      return nullptr;
    }
  }
  const VideoReader* video = backend->video.get();
  if (video) {
    backend->format.width = video->Width();
    backend->format.height = video->Height();
    backend->writer = std::make_unique<PictureWriter>(video->Width(), video->Height());
  }

  if (request.subtitle < 0) {
    *why = "there is no subtitle stream " + std::to_string(request.subtitle) + " (0 is none, the first is 1)";
    return nullptr;
  }
  if (request.subtitle > 0) {
    if (!video) {
      *why = "it has no pictures to show subtitles in";
      return nullptr;
    }
    backend->subtitles = SubtitleBurner::Open(source, request.subtitle, video->Width(), video->Height(),
                                              video->Origin(), video->TimeBase(), why);
    if (!backend->subtitles) return nullptr;
  }

  const int audio_streams = (video ? video->Input() : *sound_only).CountStreams(AVMEDIA_TYPE_AUDIO);
  // Stream 0 is accepted even when the file has no audio streams, and the file is then served
  // without sound; stream 1 of a file with one stream is an error.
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
  if (!video && request.audio_rate == 0) {
    *why = "it has no pictures, and no sound is asked for";
    return nullptr;
  }
  if (audio_streams > 0 && request.audio_rate > 0) {
    // get() waits for the thread to finish, so `sound_why` is read only after the last write to
    // it. Where no thread was started, the input is opened here.
    std::unique_ptr<MediaInput> input =
        sound_input.valid() ? sound_input.get() : AudioReader::OpenInput(source, request.audio, &sound_why);
    if (!input) {
      *why = sound_why;
      return nullptr;
    }
    // Without pictures, the sound's own first time stamp is the start.
    backend->audio = AudioReader::Open(std::move(input), request.audio_rate,
                                       video ? video->Origin() : AV_NOPTS_VALUE,
                                       video ? video->TimeBase() : AVRational{1, 1}, why);
    if (!backend->audio) return nullptr;
    backend->format.audio_rate = request.audio_rate;
  }
  return backend;
}

bool FfmpegBackend::ReadPicture(const PictureRequest& request, PicturePlanes* planes) {
  const auto sound_at_request = [&] {
    return audio && audio->SoundAt(SampleAt(request.seek_ticks, request.after_seek, picture_rate, format.audio_rate));
  };
  if (!video) return sound_at_request();
  const AVFrame* picture = video->PictureAt(request.seek_ticks, request.after_seek);
  // Sound that outlasts the pictures is delivered with the last picture,
  // as a player goes on showing it; so is the first delivery after a seek
  // past the last picture, as playing on shows it there.
  if (!picture && !video->OutOfMemory() && (request.sought || sound_at_request())) picture = video->LastPicture();
  if (!picture) return false;
  // The decoder's picture itself, where nothing is burned into it.
  if (!subtitles && writer->Share(picture, planes)) return true;
  // Subtitles are drawn after the picture has been written to `planes`, and a shared picture is
  // not used with them: the decoder's picture stays unmarked and can be delivered again as the
  // last one.
  if (!writer->Write(picture, *planes)) return false;
  if (subtitles) subtitles->Burn(video->PictureTime(), *planes);
  return true;
}

void FfmpegBackend::ReadAudio(int64_t first, int32_t frames, int16_t* samples) {
  audio->Read(first, frames, samples);
}

// ReadPicture returns false both at the end and when memory runs out; a null here tells the caller
// it was not memory.
const char* FfmpegBackend::Failure() const {
  const bool out_of_memory = (video && video->OutOfMemory()) || (audio && audio->OutOfMemory());
  return out_of_memory ? "Out of memory" : nullptr;
}

void FfmpegBackend::Describe(SourceFacts* facts) {
  MediaBackend::Describe(facts);
  if (video) {
    DescribePictures(video->Traits(), facts);
    if (display_aspect.num > 0) SetPixelShape(display_aspect, format.width, format.height, facts);
  }
  const std::optional<StreamReach> pictures =
      video ? FindStreamReach(*source, AVMEDIA_TYPE_VIDEO, 0) : std::nullopt;
  const std::optional<StreamReach> sound =
      audio ? FindStreamReach(*source, AVMEDIA_TYPE_AUDIO, audio_stream) : std::nullopt;
  if (!pictures && !sound) return;
  const int64_t origin =
      video ? av_rescale_q(video->Origin(), video->TimeBase(), {1, static_cast<int>(TICKS_PER_SECOND)})
      : sound ? sound->first
              : 0;
  // INT64_MIN lets a stream that was not found lose to the other, and the return above ensures
  // there is one. With the origin at 2 s, pictures to 62 s and sound to 63 s, the result is 61 s
  // in ticks.
  const int64_t end = std::max(pictures ? pictures->end : INT64_MIN, sound ? sound->end : INT64_MIN);
  facts->end_ticks = std::max<int64_t>(0, end - origin);
}

std::unique_ptr<MediaBackend> OpenFileBackend(const std::string& path, const OpenRequest& request) {
  const LibraryLogRoute log_route;  // for what is read before the backend's own route
  bool is_disc = false;
  std::unique_ptr<MediaBackend> title = OpenDvdBackend(path, request, &is_disc);
  // For a disc the answer is final even when `title` is null: the path is not tried again as a
  // plain file.
  if (is_disc) return title;
  std::string why = FolderWithoutDisc(path);
  // Taken before the source is opened, so that a higher count afterwards shows an allocation
  // failed on the way.
  const uint64_t failures = LibraryAllocationFailures();
  const std::optional<MediaSource> source = why.empty() ? SourceOf(path, &why) : std::nullopt;
  std::unique_ptr<MediaBackend> backend = source ? FfmpegBackend::Open(*source, request, &why) : nullptr;
  // Whatever the step that failed says, the libraries said memory ran out.
  if (!backend && LibraryAllocationFailures() != failures) why = "out of memory";
  if (!backend) ReportOpenFailure("cannot serve \"%s\": %s", path.c_str(), why.c_str());
  return backend;
}

}  // namespace zf
