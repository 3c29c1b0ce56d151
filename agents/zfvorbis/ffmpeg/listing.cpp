#include <cstdio>

#include "agents/zfvorbis/dvd/disc.h"
#include "agents/zfvorbis/dvd/listing.h"
#include "agents/zfvorbis/ffmpeg/file_cursor.h"
#include "agents/zfvorbis/ffmpeg/input.h"
#include "agents/zfvorbis/ffmpeg/log.h"
#include "agents/zfvorbis/file_backend.h"

namespace zf {
namespace {

std::string Language(const AVStream* stream) {
  const AVDictionaryEntry* language = av_dict_get(stream->metadata, "language", nullptr, 0);
  return language ? std::string(", ") + language->value : "";
}

// One line for the n-th stream of `type`, numbered as the open call's
// selectors number them.
std::string StreamLine(const AVStream* stream, AVMediaType type, int n) {
  const AVCodecParameters& codec = *stream->codecpar;
  char line[256];
  switch (type) {
    case AVMEDIA_TYPE_VIDEO:
      std::snprintf(line, sizeof line, "  video %d: %s, %dx%d, %.3f pictures a second\n", n,
                    avcodec_get_name(codec.codec_id), codec.width, codec.height, av_q2d(stream->avg_frame_rate));
      break;
    case AVMEDIA_TYPE_AUDIO:
      std::snprintf(line, sizeof line, "  audio %d: %s%s, %d channel%s, %d Hz\n", n, avcodec_get_name(codec.codec_id),
                    Language(stream).c_str(), codec.ch_layout.nb_channels,
                    codec.ch_layout.nb_channels == 1 ? "" : "s", codec.sample_rate);
      break;
    default:
      std::snprintf(line, sizeof line, "  subtitle %d: %s%s\n", n + 1, avcodec_get_name(codec.codec_id),
                    Language(stream).c_str());
      break;
  }
  return line;
}

}  // namespace

bool ListFile(const std::string& path, std::string* text) {
  bool is_disc = false;
  const bool listed = ListDvd(path, text, &is_disc);
  if (is_disc) return listed;
  const LibraryLogRoute log_route;
  std::string why = FolderWithoutDisc(path);
  const std::shared_ptr<const InputFile> file = why.empty() ? OpenSharedFile(path, &why) : nullptr;
  std::unique_ptr<MediaInput> input = file ? MediaInput::Open(MediaSource(path, file), &why) : nullptr;
  if (!input) {
    *text = "cannot open \"" + path + "\": " + why + "\n";
    return false;
  }
  const AVFormatContext& context = *input->Context();
  char head[512];
  std::snprintf(head, sizeof head, "file \"%s\": %s, %.3f s\n", path.c_str(), context.iformat->name,
                context.duration > 0 ? static_cast<double>(context.duration) / AV_TIME_BASE : 0.0);
  *text = head;
  for (const AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO, AVMEDIA_TYPE_SUBTITLE}) {
    for (int n = 0, index; (index = input->FindStream(type, n)) >= 0; ++n) {
      *text += StreamLine(context.streams[index], type, n);
    }
  }
  return true;
}

}  // namespace zf
