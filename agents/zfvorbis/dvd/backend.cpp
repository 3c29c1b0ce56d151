/*
 * Finds the title a request means, checks the audio and subtitle numbers against what the disc
 * lists, and hands the title's bytes to the FFmpeg backend as if they were a media file. The bytes
 * are opened twice: first to learn which of the demuxer's streams is the audio wanted, then to
 * decode. A step that fails leaves its reason in `why` and gives null, and the reason is reported
 * in one place at the end.
 */
#include "agents/zfvorbis/dvd/backend.h"

#include "agents/zfvorbis/dvd/disc.h"
#include "agents/zfvorbis/dvd/title.h"
#include "agents/zfvorbis/dvd/title_bytes.h"
#include "agents/zfvorbis/ffmpeg/backend.h"
#include "agents/zfvorbis/ffmpeg/input.h"
#include "agents/zfvorbis/open_failure.h"

namespace zf {
namespace {

// The rank among the demuxer's streams of `type` (as FindStream counts
// them) of the one with stream id `id`; -1 when the title's bytes do not
// carry it.
int RankOf(const MediaInput& input, AVMediaType type, int id) {
  // No bound is needed: FindStream gives a negative index once `n` passes the last stream of the
  // type.
  for (int n = 0;; ++n) {
    const int index = input.FindStream(type, n);
    if (index < 0) return -1;
    if (input.Context()->streams[index]->id == id) return n;
  }
}

// Words for a failure message: first 0 and count 3 give "audio streams 0 to 2". A count of 0 is
// worded apart, as the range would end before it began.
std::string Streams(const char* what, int first, int count) {
  if (count == 0) return std::string("no ") + what + " streams";
  return std::string(what) + " streams " + std::to_string(first) + " to " + std::to_string(first + count - 1);
}

std::unique_ptr<MediaBackend> OpenTitle(std::shared_ptr<DvdDisc> disc, int named_title_set,
                                        const OpenRequest& request, std::string* why) {
  const std::vector<DvdTitle> titles = ReadTitles(*disc);
  // A title set in the request wins over the one a VTS_nn_* path names; 0 stands for none given.
  const int title_set = request.title_set != 0 ? request.title_set : named_title_set;
  const int number =
      SelectTitle(titles, disc->Manager().vmgi_mat->vmg_nr_of_title_sets, title_set, request.title, why);
  // Titles are numbered from 1, so 0 is free to mean that none was picked, and the index below is
  // one less.
  if (number == 0) return nullptr;
  const DvdTitle& title = titles[number - 1];
  if (!title.unreadable.empty()) {
    *why = title.unreadable;
    return nullptr;
  }
  const std::string name = "title " + std::to_string(number);
  const auto audio_count = static_cast<int>(title.audio.size());
  const auto subpicture_count = static_cast<int>(title.subpictures.size());
  // Audio 0 passes even for a title without sound, since it is also what a request holds that asks
  // for nothing special.
  if (request.audio < 0 || (request.audio > 0 && request.audio >= audio_count)) {
    *why = "no audio stream " + std::to_string(request.audio) + ": " + name + " has " +
           Streams("audio", 0, audio_count);
    return nullptr;
  }
  // Subtitles count from 1 and 0 means none, so a number equal to the count is still valid: with 2
  // subpictures, 0 to 2 pass and 3 fails.
  if (request.subtitle < 0 || request.subtitle > subpicture_count) {
    *why = "no subtitle stream " + std::to_string(request.subtitle) + ": " + name + " has " +
           Streams("subtitle", 1, subpicture_count);
    return nullptr;
  }
  std::shared_ptr<TitleBytes> bytes = TitleBytes::Open(std::move(disc), title, why);
  if (!bytes) return nullptr;
  const MediaSource source(name, bytes);
  std::unique_ptr<MediaInput> input = MediaInput::Open(source, why);
  if (!input) return nullptr;

  // The title's audio stream numbers become the demuxer's; its subtitle
  // streams are the list its bytes carry (ListedSubtitles), found in the
  // VOBs wherever they begin.
  OpenRequest mapped = request;
  mapped.audio = 0;
  if (audio_count > 0) {
    // The demuxer numbers streams in its own order, so they are matched by id: if the title's
    // stream 1 is the first audio the demuxer found, `mapped.audio` becomes 0.
    mapped.audio = RankOf(*input, AVMEDIA_TYPE_AUDIO, title.audio[request.audio].substream);
    if (mapped.audio < 0) {
      *why = "audio stream " + std::to_string(request.audio) + " of " + name + " is not in its VOBs";
      return nullptr;
    }
  }
  // This input served only for the lookup. It is closed before the backend opens the same source,
  // as both draw on the one `bytes` object.
  input.reset();
  std::unique_ptr<FfmpegBackend> backend = FfmpegBackend::Open(source, mapped, why);
  // The disc's own word on the shape of the picture.
  if (backend) backend->SetDisplayAspect(title.wide ? AVRational{16, 9} : AVRational{4, 3});
  return backend;
}

}  // namespace

std::unique_ptr<MediaBackend> OpenDvdBackend(const std::string& path, const OpenRequest& request, bool* is_disc) {
  int named_title_set = 0;
  std::string why;
  std::shared_ptr<DvdDisc> disc = DvdDisc::Open(path, &named_title_set, &why);
  *is_disc = disc || !why.empty();
  // No disc and no reason means the path is something else: nothing is reported, and the caller is
  // free to try it another way. No disc but a reason means a disc that cannot be read, which is
  // reported below.
  if (!*is_disc) return nullptr;
  std::unique_ptr<MediaBackend> backend = disc ? OpenTitle(std::move(disc), named_title_set, request, &why) : nullptr;
  if (!backend) ReportOpenFailure("cannot serve the DVD \"%s\": %s", path.c_str(), why.c_str());
  return backend;
}

}  // namespace zf
